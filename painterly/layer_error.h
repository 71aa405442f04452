// Which strokes of a finer layer are drawn (Hertzmann 1998): those over
// which the canvas painted so far still differs from the layer's reference
// by more than a threshold on average.  The canvas is compared at the
// layer's own scale -- reduced and blurred as its reference is -- so the
// grain of the brushes below does not count as a difference.  Only the
// model's pixels count.  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "painterly/layer_reference.h"
#include "painterly/paint_plan.h"

// The canvas's difference from a reference, summed for quick means over
// squares.
struct LayerError {
    int scale = 1;
    int width = 0, height = 0;   // reference pixels
    std::vector<double> table;   // (width + 1) x (height + 1) sums of the difference below and left of each corner
};

// The difference at every reference pixel: the RGB distance (0..441) of the
// canvas (RGBA, window_width x window_height, bottom row first) reduced and
// blurred like `reference`, from the reference's colour; 0 where the
// reference covers under half a pixel of the model.
void make_layer_error(const LayerReference& reference, const uint8_t* canvas, int window_width, int window_height,
                      LayerError& error);

// The mean difference over the square of half side `radius` window pixels
// about (x, y), clipped to the picture; 0 for a square outside it.
float mean_layer_error(const LayerError& error, double x, double y, double radius);

// The share of its opacity a stroke over a mean difference `difference`
// keeps: 0 up to the threshold, rising evenly to 1 at the threshold plus
// half of it (at least 4 more), so strokes fade in and out as the picture
// turns instead of popping.
float error_strength(float difference, float threshold);

// The quads (painterly/stroke_quads.h) of the strokes of `layer` that the
// error picks, each stroke's opacity times its error_strength over its
// square (half side: half its length), in drawing order; returns how many
// strokes it picked.
size_t select_layer_strokes(const PlannedLayer& layer, const LayerError& error, float threshold,
                            const ProjectionState& projection, std::vector<StrokeVertex>& out);
