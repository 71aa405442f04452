// A stroke's quads from its description (painterly/paint_plan.h): a dab's
// square turned along its angle, or a long stroke's strip along its path,
// every corner put back from the picture onto the plane facing the eye at
// the stroke's depth, so that GL draws it where the frame saw it.  No GL.
#pragma once

#include <cstddef>
#include <vector>

#include "painterly/paint_plan.h"

// Appends the quads of `stroke` to `out` (4 vertices each), its opacity
// times `strength`; a long stroke's path follows `reference` (with its
// tensor) as `shaping` says.
void add_stroke_quads(const LayerStroke& stroke, const StrokeShaping& shaping, const LayerReference& reference,
                      const ProjectionState& projection, float strength, std::vector<StrokeVertex>& out);

// The quads of the strokes of `layer` in their order into `out`: of every
// stroke when `strengths` is null, else of those whose strength (one per
// stroke) is above 0, each at that share of its opacity.  Shared among
// threads.  Returns how many strokes it made.
size_t build_layer_quads(const PlannedLayer& layer, const ProjectionState& projection, const float* strengths,
                         std::vector<StrokeVertex>& out);
