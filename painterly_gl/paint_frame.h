// The painterly frame: the model painted as depth-sorted brush strokes, one
// per stroke anchor (MeshModel::seed_strokes) that falls inside the drawing
// area, from explicit inputs only, so that a window and an offscreen
// surface paint it the same way.
#pragma once

#include <vector>

#include "painterly/frame_images.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_batch.h"
#include "painterly_gl/reference_images.h"
#include "painterly_gl/stroke_painter_choice.h"
#include "painterly_gl/stroke_projection.h"

class MeshModel;

// Paints one frame into the back buffer of the current context.  Expects
// the modelview holding T(0, 0, -t) Rx(angle_x) Ry(angle_y) Rz(angle_z) with
// exactly these angles (degrees), the viewport covering `area`, the
// program's fixed GL state (gl_state/fixed_gl_state.h) and at least one seeding since
// the model was loaded.  Leaves the modelview as it found it, GL_LIGHTING
// off, GL_TEXTURE_2D on with the brush bound when brush_texture is not 0
// (off otherwise), and the current colour of the last stroke.  Consumes two
// rand values per drawn stroke, in drawing order; returns how many strokes
// it drew.  The strokes are drawn by `painter` (draw_frame_strokes).
int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh = nullptr,
                StrokePainter* painter = nullptr);

// paint_frame in its three steps, for a caller that works out one frame's
// strokes while GL still rasterises the previous frame's (paint_frame takes
// them in turn, with nothing in between).

// What GL gives a frame: both reference pictures and the matrices and
// viewport they were drawn with.
struct FrameCapture {
    FrameImages images;
    ProjectionState projection;
};

// GL, under the same expectations as paint_frame: draws and reads back the
// reference pictures, then clears the back buffer for the strokes.
void capture_frame(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, FrameCapture& capture);

// No GL, so it may run while GL draws: the frame's strokes as one batch in
// drawing order, from the capture (whose pictures it then releases).
// Consumes the rand values; returns how many strokes the batch holds.
int plan_frame_strokes(const MeshModel& model, float angle_x, float angle_y, float angle_z,
                       const StrokeControls& controls, FrameCapture& capture, std::vector<StrokeVertex>& batch);

// GL: binds the brush (or disables texturing for 0) and draws the batch
// under the current projection and viewport, by GL's rasteriser when
// `painter` is null or chooses Painter::gl, else by the CPU painter into
// painter->cpu's picture, then drawn into the viewport.
void draw_frame_strokes(unsigned brush_texture, const std::vector<StrokeVertex>& batch,
                        StrokePainter* painter = nullptr);
