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
#include "painterly/window_eye.h"

// One stroke of a layer as the frame describes it, window pixels and
// degrees; its quads follow from it (painterly/stroke_quads.h).
struct LayerStroke {
    float x = 0.0f, y = 0.0f;  // centre
    float eye_z = 0.0f;        // the plane facing the eye it lies on: its anchor's eye depth
    float length = 0.0f;       // side of a dab's square, width of a long stroke's strip
    float angle = 0.0f;        // a dab's brush s axis, counter-clockwise from the picture's x axis
    float heading = 0.0f;      // the end of a long stroke that the brush starts from
    float trace_rgb[3] = {0.0f, 0.0f, 0.0f};  // the reference colour a long stroke keeps near, 0..255
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // its colour and opacity, 0..1
    // Drawing order: the anchor's distance from the eye plus a fixed offset
    // of its own of up to twice its side, so that strokes that overlap keep
    // their order as the model turns instead of swapping on top of each
    // other, while parts of the model that lie apart still come back to
    // front.  Larger first.
    float order = 0.0f;
};

// How a layer's strokes take shape: dabs, or strips along the edges of its
// reference (painterly/long_stroke.h).
struct StrokeShaping {
    double max_length = 0.0;  // a long stroke's longest path; 0: dabs
    float curvature = 1.0f;
    float gradient_threshold = 0.0f;
    float colour_threshold = 0.0f;
};

struct PlannedLayer {
    std::vector<LayerStroke> strokes;  // in drawing order
    // The quads of every stroke in order.  A selective layer's are made only
    // for the strokes drawn, once the canvas below them is known.
    std::vector<StrokeVertex> vertices;
    // A finer layer: each stroke drawn only where the canvas so far differs
    // from `reference` (painterly/layer_error.h), faded in over the
    // threshold.
    bool selective = false;
    // The layer's reference picture and the way its strokes take shape, kept
    // for a selective layer.
    LayerReference reference;
    StrokeShaping shaping;
};

struct PaintPlan {
    int x = 0, y = 0;           // the drawing area's lower left corner in the surface, pixels
    int width = 0, height = 0;  // the drawing area's pixels
    // The program's own painting: one layer drawn as it always was, on the
    // cleared (black) canvas, with nothing else below or after it.
    bool own_look = true;
    ProjectionState projection{};  // what the strokes are seen through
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
