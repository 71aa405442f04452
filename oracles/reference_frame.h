// The painterly frame by its definition: the anchors ordered by the
// exchange sort, every stroke its own quad with its own orientation window.
// What the frame of painterly_gl/paint_frame.h must look like: the same
// order, angles, colours and random values, pixels differing only where
// rounding moves a stroke's edge across a pixel centre.
#pragma once

#include "painterly/frame_images.h"
#include "painterly/stroke_attributes.h"
#include "painterly_gl/reference_images.h"

class MeshModel;
struct ProjectionState;
struct StrokeOrder;

// project_anchors, then exchange_sort_strokes: farthest first.
void order_strokes_by_exchange(const MeshModel& model, const ProjectionState& projection, StrokeOrder& order);

// One frame as paint_frame paints it, with the same inputs, expectations
// and leftover state; returns the strokes drawn.
int paint_frame_reference(MeshModel& model, unsigned brush_texture, float angle_x, float angle_y, float angle_z,
                          const StrokeControls& controls, const DrawingArea& area, MeshDrawer draw_mesh = nullptr);
