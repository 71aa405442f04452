// The anchors of a frame on the screen: each projected with the frame's
// matrices and viewport, and their back-to-front order
// (painterly/stroke_order.h).
#pragma once

#include "painterly/stroke_order.h"

class MeshModel;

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
