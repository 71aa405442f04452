// Stroke batches for the painter's tests, placed in pixels: an orthographic
// projection maps eye x and y onto the picture one unit a pixel and eye z
// in [-1, 0] onto window depth [1, 0] (glOrtho(0, W, 0, H, 0, 1)).
#pragma once

#include <cstdint>
#include <vector>

#include "cpu_paint/brush_texels.h"
#include "painterly/stroke_batch.h"

struct TestStroke {
    float x, y;        // centre, pixels from the picture's lower left
    float side;        // pixels
    float angle;       // degrees, counter-clockwise
    float depth;       // window depth, 0 near .. 1 far
    uint8_t rgba[4];
};

// Appends the four corners of `stroke` (texture (0,0) (1,0) (1,1) (0,1)
// from the lower left, before the turn) to `batch`.
void add_test_stroke(const TestStroke& stroke, std::vector<StrokeVertex>& batch);

// A long stroke: the strip of `width` pixels along a quarter circle of
// `radius` about (cx, cy) from `from_degrees`, in `steps` steps
// (painterly/long_stroke.h's stroke_strip), its quads appended to `batch` at
// window depth `depth` in `rgba`.
void add_test_strip(float cx, float cy, float radius, float from_degrees, int steps, float width, float depth,
                    const uint8_t rgba[4], std::vector<StrokeVertex>& batch);

// glOrtho(0, width, 0, height, 0, 1), column-major.
void test_projection(int width, int height, double out[16]);

// A brush of width x height texels: alpha a soft disc clear at its rim,
// red, green and blue varying across it (or 255 when `white`).
BrushTexels test_brush(int width, int height, bool white);
