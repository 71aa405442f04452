// The generated grounds under the paint: a woven canvas and a paper grain,
// grey around mid-grey with small variations, for the painting to multiply
// with its background colour and to take as height for the paint relief.
// Also written to assets/canvas/ by tools/make_assets.  Plain buffers, no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "style/style_settings.h"

// A one-channel picture.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;  // width * height bytes, rows bottom first, no gaps
};

// Each ground is canvas_image_side texels square.
constexpr int canvas_image_side = 256;

// The ground of `kind`: it tiles without a seam (its right column continues
// into its left, its top row into its bottom), its mean near 128, no texel
// below 64 or above 192.  The same bytes on every call.  CanvasKind::none
// gives an empty image, 0 x 0.
GreyImage make_canvas_image(CanvasKind kind);
