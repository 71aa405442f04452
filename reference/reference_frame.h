// The painterly frame by its definition: the anchors ordered by the
// exchange sort, every stroke its own quad with its own orientation window.
// What the frame of painterly/render_painterly.h must look like: the same
// order, angles, colours and random values, pixels differing only where
// rounding moves a stroke's edge across a pixel centre.
#pragma once

#include "painterly/stroke_attributes.h"

class MeshModel;
struct ProjectionState;
struct StrokeOrder;

// project_anchors, then exchange_sort_strokes: farthest first.
void order_strokes_by_exchange(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);

// One frame as render_painterly paints it, with the same expectations and
// leftover state, from these stroke controls; returns the strokes drawn.
int paint_frame_reference(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                          const StrokeControls& controls);
