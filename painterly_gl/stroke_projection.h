// The anchors of a frame on the screen: each projected with the frame's
// matrices and viewport, and their back-to-front order
// (painterly/stroke_order.h).
#pragma once

#include <vector>

#include "math/vector3.h"
#include "painterly/stroke_order.h"
#include "painterly/window_eye.h"

class MeshModel;

// GL: the current modelview, projection and viewport.
ProjectionState read_projection_state();

// Projects every anchor of `model` (gluProject) into `order`, in anchor
// order, unsorted.
void project_anchors(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);
// The same for the first `count` points of `points` (count within its size).
void project_points(const std::vector<Vector3>& points, int32_t count, const ProjectionState& projection,
                    StrokeOrder& order);

// project_anchors, then sort_strokes_fast: farthest first.
void order_strokes(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);
