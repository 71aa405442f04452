// What a painterly frame hands to GL once its strokes are worked out: a
// canvas, then layers of strokes, coarse to fine, each a list of quads (four
// eye-space vertices with the brush's coordinates and one RGBA colour each)
// drawn in their order, each over all before it (no depth test); a finer
// layer's strokes are drawn only where the canvas painted so far still
// differs from the layer's reference picture; and, for paint relief, the
// same strokes once more into a height picture.  No GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "painterly/layer_reference.h"
#include "painterly/stroke_batch.h"

// One stroke of a layer: its vertices in the layer's list and the square of
// the picture it covers, for the test of the canvas below it.
struct LayerStroke {
    uint32_t first_vertex = 0;  // into PlannedLayer::vertices, a multiple of 4
    uint32_t vertex_count = 0;  // 4 for a dab, 4 per piece of a long stroke
    float x = 0.0f, y = 0.0f;   // centre, window pixels
    float radius = 0.0f;        // half the side of the square, window pixels
    // Drawing order: the anchor's distance from the eye plus a fixed offset
    // of its own of up to twice its side, so that strokes that overlap keep
    // their order as the model turns instead of swapping on top of each other,
    // while parts of the model that lie apart still come back to front.
    // Larger first.
    float order = 0.0f;
};

struct PlannedLayer {
    std::vector<StrokeVertex> vertices;  // quads in drawing order
    std::vector<LayerStroke> strokes;    // every stroke's vertices, in drawing order
    // A finer layer: each stroke drawn only where the canvas so far differs
    // from `reference` (painterly/layer_error.h), faded in over the
    // threshold; its reference kept for that test.
    bool selective = false;
    LayerReference reference;
};

struct PaintPlan {
    int x = 0, y = 0;           // the drawing area's lower left corner in the surface, pixels
    int width = 0, height = 0;  // the drawing area's pixels
    // The program's own painting: one layer drawn as it always was, on the
    // cleared (black) canvas, with nothing else below or after it.
    bool own_look = true;
    std::array<float, 3> background{0.0f, 0.0f, 0.0f};  // red, green, blue 0..1
    // RGBA width x height, bottom row first: the canvas under the paint and
    // the height its grain gives the relief; both empty for the background
    // colour alone.
    std::vector<uint8_t> canvas;
    std::vector<uint8_t> canvas_height;
    std::vector<PlannedLayer> layers;
    float layer_threshold = 0.0f;  // colour error (RGB distance, 0..441) a finer layer paints over
    float relief = 0.0f;           // 0: flat; up to 1: the paint's height lit
};

// The strokes the plan holds in all its layers.
int planned_stroke_count(const PaintPlan& plan);
