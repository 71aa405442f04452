// The painterly frame: the model painted as depth-sorted brush strokes in a
// painting style, from explicit inputs only, so that a window and an
// offscreen surface paint it the same way.  The "Specification" style (and
// any whose "Style" settings are at their defaults) paints the program's own
// look: one stroke per anchor (MeshModel::seed_strokes) that falls inside the
// drawing area, on black.
#pragma once

#include <cstdint>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/paint_plan.h"
#include "painterly/stroke_attributes.h"
#include "painterly/stroke_batch.h"
#include "painterly_gl/reference_images.h"
#include "painterly_gl/stroke_painter_choice.h"
#include "painterly_gl/stroke_projection.h"
#include "style/style_settings.h"

class MeshModel;

// Paints one frame into the back buffer of the current context.  Expects
// the modelview holding T(0, 0, -t) Rx(angle_x) Ry(angle_y) Rz(angle_z) with
// exactly these angles (degrees), followed by at most a translation (the
// model's T(-centre) of push_model_transform), the viewport covering
// `area`, the program's fixed GL state (gl_state/fixed_gl_state.h) and at
// least one seeding since the model was loaded.  Leaves the modelview as it
// found it, GL_LIGHTING off, GL_TEXTURE_2D on with the brush bound when
// brush_texture is not 0 (off otherwise), and the current colour of the
// last stroke.  A style without steady strokes consumes two rand values per
// anchor that lands on the picture, in drawing order (for the program's own
// look: two per drawn stroke); a steady one none.  Returns how many strokes
// it drew.  The program's own look is drawn by `painter` (draw_frame_strokes).
int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StyleSettings& style, const DrawingArea& area, MeshDrawer draw_mesh = nullptr,
                StrokePainter* painter = nullptr);

// paint_frame in its three steps, for a caller that works out one frame's
// strokes while GL still rasterises the previous frame's (paint_frame takes
// them in turn, with nothing in between).

// What GL gives a frame: both reference pictures (and their depth, for a
// style other than the program's own look), the matrices and viewport they
// were drawn with, and the drawing area.
struct FrameCapture {
    FrameImages images;
    ProjectionState projection;
    DrawingArea area;
};

// GL, under the same expectations as paint_frame: places the style's layer
// anchors on the model when they are not yet placed for it
// (painterly_gl/model_seeding.h), draws and reads back the reference
// pictures, then clears the back buffer for the strokes.
void capture_frame(MeshModel& model, const DrawingArea& area, MeshDrawer draw_mesh, const StyleSettings& style,
                   FrameCapture& capture);

// No GL, so it may run while GL draws: the frame's strokes, layer by layer
// in drawing order, from the capture (whose pictures it then releases).
// Consumes the rand values; returns how many strokes the plan holds.
int plan_frame_strokes(const MeshModel& model, float angle_x, float angle_y, float angle_z,
                       const StyleSettings& style, FrameCapture& capture, PaintPlan& plan);

// GL: paints the plan into the back buffer over the drawing area it was made
// for, under the projection and viewport its strokes were made under.  For
// the program's own look: the brush bound (or texturing disabled for 0) and
// the batch drawn, by GL's rasteriser when `painter` is null or chooses
// Painter::gl, else by the CPU painter into painter->cpu's picture, then
// drawn into the viewport.  A painting style's plan is drawn by GL
// (painterly_gl/paint_layers.h).  Returns how many strokes it drew.
int draw_frame_strokes(unsigned brush_texture, const PaintPlan& plan, StrokePainter* painter = nullptr);

// How many values of rand the strokes of a frame with the matrices of
// `projection` on a width x height picture draw for `style`, without
// drawing: two per anchor landing on the picture, of the model's anchors
// for the program's own look and of every layer's for a style without
// steady strokes; none with steady strokes.  Places the style's layer
// anchors when it has them, as a frame does.
int64_t style_frame_rand_draws(MeshModel& model, const StyleSettings& style, const ProjectionState& projection,
                               int width, int height);
