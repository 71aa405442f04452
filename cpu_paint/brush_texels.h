// The brush as the CPU painter samples it: the texels of the brush texture
// and the tables its bilinear filter reads.  No GL.
#pragma once

#include <cstdint>
#include <vector>

// A texture's level 0 as GL holds it: width x height texels of red, green,
// blue and alpha bytes, row 0 at t = 0 (bottom row first), no gaps.
struct BrushTexels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 x width x height bytes
};

// True when every texel's red, green and blue are 255: modulating a colour
// by such a brush leaves the colour as it is, and only alpha need be sampled.
bool is_white_brush(const BrushTexels& texels);

// What the painter's bilinear filter (GL_LINEAR, GL_REPEAT on both axes)
// reads: for each texel (x, y) the four bytes of one channel that a sample
// at it blends, (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) from the low
// byte up, the + 1 wrapped, so that one 32-bit load fetches them.
// Rows are 2^row_shift entries apart (the least power of two >= width), so
// that an index is a shift and an add.
struct BrushTables {
    int width = 0;
    int height = 0;
    int row_shift = 0;
    bool white = false;                // is_white_brush: only `alpha` is filled
    std::vector<uint32_t> alpha;       // height rows, index (y << row_shift) + x
    std::vector<uint32_t> red, green, blue;  // empty when white
};

// The tables of `texels`; width and height must be at least 1 and rgba
// hold 4 x width x height bytes (else the tables are empty, width 0).
BrushTables make_brush_tables(const BrushTexels& texels);
