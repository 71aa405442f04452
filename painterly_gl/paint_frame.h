// The painterly frame: the model painted as depth-sorted brush strokes, one
// per stroke anchor (MeshModel::seed_strokes) that falls inside the drawing
// area, from explicit inputs only, so that a window and an offscreen
// surface paint it the same way.
#pragma once

#include "painterly/frame_images.h"
#include "painterly/stroke_attributes.h"
#include "painterly_gl/reference_images.h"

class MeshModel;

// Paints one frame into the back buffer of the current context.  Expects
// the modelview holding T(0, 0, -t) Rx(angle_x) Ry(angle_y) Rz(angle_z) with
// exactly these angles (degrees), the viewport covering `area`, the
// program's fixed GL state (app/gl_state.h) and at least one seeding since
// the model was loaded.  Leaves the modelview as it found it, GL_LIGHTING
// off, GL_TEXTURE_2D on with the brush bound when brush_texture is not 0
// (off otherwise), and the current colour of the last stroke.  Consumes two
// rand values per drawn stroke, in drawing order; returns how many strokes
// it drew.
int paint_frame(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh = nullptr);
