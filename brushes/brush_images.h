// The generated brush library: the brush images that "Brush" offers beside
// an image file, made at run time (no files needed) and also written to
// assets/brushes/ by tools/make_assets.  Plain buffers, no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "style/style_settings.h"

// An RGBA picture.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, R G B A, rows bottom first, no gaps
};

// Each brush image is brush_image_side texels square.
constexpr int brush_image_side = 128;

// The brush image of `shape`: RGB white, so that a stroke's colour tints it,
// the mark in alpha.  Every brush but the dot is longer than wide, its length
// along x (the stroke's s axis, which "Orient Along Edges" turns along the
// edges), its bristles streaking along the length and ending raggedly; the
// border texels are transparent, so a repeating texture does not bleed.  The
// same bytes on every call.  BrushShape::image (an image file) gives an empty
// image, 0 x 0.
RgbaImage make_brush_image(BrushShape shape);
