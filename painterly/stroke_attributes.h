// What one stroke looks like, from the frame images and the stroke
// controls: where it is drawn, its colour, jitter, size and growth.  No GL.
#pragma once

#include "painterly/frame_images.h"

// The stroke controls of a frame (the panel's values, read once per frame).
struct StrokeControls {
    bool orient = false;              // "Orient Along Edges" reads 1
    float gradient_threshold = 0.0f;  // "Gradient Threshold"
    float jitter = 0.0f;              // "XY Jitter", model units
    float base_size = 0.0f;           // "Base Stroke Size", a fraction of the model's extent
    float growth = 0.0f;              // "Stroke Growth"
};

// True when window position (wx, wy) lies strictly between 0 and width - 1,
// and 0 and height - 1; then (*px, *py) is its pixel, each coordinate
// truncated.  Otherwise the stroke is not drawn and *px, *py are untouched.
bool stroke_pixel(double wx, double wy, int width, int height, int* px, int* py);

struct StrokeAttributes {
    float red = 0.0f;    // smoothed_image at the stroke's pixel, / 255
    float green = 0.0f;
    float blue = 0.0f;
    float jitter_x = 0.0f;  // centre's offset from the anchor, model units before growth
    float jitter_y = 0.0f;
    float size = 0.0f;          // side before growth: base size x extent, model units
    float growth_scale = 1.0f;  // 1 + growth x brightness of lit_image at the pixel (0..1)
};

// One offset: jitter x ((random mod 200) / 200 - 0.5); random >= 0.
float jitter_offset(float jitter, int random);

// Attributes of the stroke at pixel (px, py), inside the images.  Consumes
// exactly two values of the process-wide rand, the first for x.
StrokeAttributes stroke_attributes(const FrameImages& images, int px, int py, const StrokeControls& controls,
                                   float extent);
// The same from the two rand values drawn for it (x first); touches nothing
// shared, so strokes may be computed in any order once their values are drawn.
StrokeAttributes stroke_attributes_from(const FrameImages& images, int px, int py, const StrokeControls& controls,
                                        float extent, int random_x, int random_y);

// The four corners of the stroke's square in its own plane, counter-clockwise
// from the lower left, with texture coordinates (0,0) (1,0) (1,1) (0,1):
// (jitter_x -+ size / 2, jitter_y -+ size / 2), before growth and turning.
void stroke_corners(const StrokeAttributes& stroke, float corner_x[4], float corner_y[4]);

// Those texture coordinates, corner by corner.
extern const float stroke_tex_s[4];
extern const float stroke_tex_t[4];
