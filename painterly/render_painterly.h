// The painterly frame: the model painted as depth-sorted brush strokes, one
// per stroke anchor (MeshModel::seed_strokes) that falls inside the picture,
// and the GL stages it is made of.  The stages on plain buffers are in
// frame_images.h (smoothing, edge field), stroke_orientation.h,
// stroke_order.h and stroke_batch.h.
#pragma once

#include <vector>

#include "painterly/frame_images.h"
#include "painterly/stroke_batch.h"
#include "painterly/stroke_order.h"

class MeshModel;

// Paints one frame into the back buffer.  Expects the main window current
// and the modelview holding T(0, 0, -t) Rx(angle_x) Ry(angle_y) Rz(angle_z)
// with exactly these angles (degrees).  Leaves the modelview as it found it,
// GL_LIGHTING off, GL_TEXTURE_2D on with the brush bound when brush_texture
// is not 0 (off otherwise), and the current colour of the last stroke.
// Consumes two rand values per drawn stroke, in drawing order, and returns
// the number of strokes drawn.
int render_painterly(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z);

// The matrices and viewport of one frame, read once and used for every
// projection of it.
struct ProjectionState {
    double modelview[16];
    double projection[16];
    int viewport[4];
};

// GL: the current modelview, projection and viewport.
ProjectionState read_projection_state();

// Projects every anchor of `model` (gluProject) into `order`, in anchor
// order, unsorted.
void project_anchors(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);
// project_anchors, then sort_strokes_fast: farthest first.
void order_strokes(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);

// Binds the brush to GL_TEXTURE_2D and enables texturing, or disables it
// when brush_texture is 0.
void bind_brush(unsigned brush_texture);

// Draws the batch (eye-space vertices) as one vertex array, leaving the
// modelview, the client arrays and the array buffer binding as they were and
// the current colour that of the last stroke.
void submit_stroke_batch(const std::vector<StrokeVertex>& batch);
