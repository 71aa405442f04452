// A stroke drawn by its definition: projected again, its attributes drawn
// from rand on the spot, its own immediate-mode quad between a matrix push
// and pop.  The oracle that the batched strokes (painterly/stroke_batch.h)
// match up to the rounding of their corners.
#pragma once

#include <cstdint>

#include "painterly/stroke_attributes.h"

class MeshModel;
struct FrameImages;
struct ProjectionState;

// When anchor `anchor` of `model` lands inside the picture (stroke_pixel
// with the images' size), draws its stroke under the current modelview,
// which holds the frame's model transform: translated to the anchor, the
// model's rotation undone (-angle_z, -angle_y, -angle_x), grown, turned by
// stroke_angle_at (oracles/window_orientation.h) when controls.orient, and
// returns true, two rand values consumed.  Otherwise draws nothing, consumes
// nothing and returns false.
bool draw_stroke(const MeshModel& model, int32_t anchor, const FrameImages& images,
                 const ProjectionState& projection, const StrokeControls& controls, float angle_x, float angle_y,
                 float angle_z);
