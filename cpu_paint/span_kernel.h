// The painter's inner loop: one row of one polygon of a stroke blended into
// a tile.  Two implementations give the same bytes: a plain C++ one and a
// SIMD one (Google Highway, the widest instruction set the processor has).
// Each lane does what the plain loop does for its pixel, operation by
// operation in the same order, in 32-bit floats without fused multiply-add
// and in 32-bit integers, so the result does not depend on the width.
//
// Per covered pixel: the depth test (GL_LESS against the tile's depth, and
// no depth below 0, which the near plane clips), then the brush sampled
// bilinearly with wrap-around (GL_LINEAR, GL_REPEAT) at 8-bit weights,
// modulated by the stroke's colour, and blended as (GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA) rounds on unorm8: each product a x b / 255
// rounded to nearest, the two sums saturated at 255.  Depth is written
// wherever the test passes, even where the brush is clear, as GL writes it.
#pragma once

#include <cstdint>

#include "cpu_paint/brush_texels.h"
#include "cpu_paint/quad_setup.h"

// The tile's rows are tile_row_pixels long and start on 64-byte boundaries,
// so that a SIMD kernel may load and store whole vectors anywhere in them.
constexpr int tile_row_pixels = 64;

// A pixel of a tile: red in the low byte, then green, blue and alpha.
using TilePixel = uint32_t;

struct SpanJob {
    TilePixel* colour = nullptr;  // the tile row, tile_row_pixels long
    float* depth = nullptr;       // its depth row, as long
    int begin = 0, end = 0;       // tile columns [begin, end) covered, 0 <= begin <= end <= tile_row_pixels
    int x_offset = 0;             // px - ref_x of tile column 0 (quad_setup.h)
    // The planes along the row: attribute = dx x xr + row, xr = float(column + x_offset) + 0.5.
    float s_dx = 0.0f, s_row = 0.0f, t_dx = 0.0f, t_row = 0.0f, z_dx = 0.0f, z_row = 0.0f;
    int red = 0, green = 0, blue = 0, alpha = 0;  // the stroke's colour bytes
    // False: the depth rows are left as they are (GL with the depth test
    // disabled writes no depth; the rows then hold no_depth_test_depth).
    bool write_depth = true;
    // Front to back only: the light gathered so far in each channel (0..255
    // scale), tile_row_pixels long; `depth` is then what is left to cover.
    float* red_light = nullptr;
    float* green_light = nullptr;
    float* blue_light = nullptr;
};

// A tile being painted: rows of tile_row_pixels pixels and depths, bottom
// row first, covering picture columns [x0, x0 + width) and rows
// [y0, y0 + height).
struct TileRows {
    TilePixel* colour = nullptr;
    float* depth = nullptr;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    bool write_depth = true;  // as SpanJob's
    // Set for compositing front to back (stroke_painter.h): the light rows,
    // as SpanJob's; `depth` holds the share each pixel leaves uncovered.
    float* red = nullptr;
    float* green = nullptr;
    float* blue = nullptr;
};

// The depth a tile's rows hold for painting without the depth test, never
// written: every stroke passes where its window depth is within [0, 1], as
// GL's clipping keeps it, over all before it.
constexpr float no_depth_test_depth = 1.00000012f;  // the float after 1

// Front to back, a pixel whose uncovered share is at or below this takes
// no more strokes: the rest could change it by half a level at most.
constexpr float front_cutoff = 0.5f / 255.0f;

// One span.  `brush` null: no texture, every covered pixel takes the colour
// at its alpha.  The brush's colour channels are read only when it is not
// white.
void paint_span_scalar(const SpanJob& job, const BrushTables* brush);

// One span composited under what lies in front (strokes given nearest
// first): where the pixel is still open and 0 <= z < 1, the sampled alpha
// (a byte, / 255) times the uncovered share adds that much of the sampled
// colour to the light and is taken from the share.  No depth test.
void paint_span_front_scalar(const SpanJob& job, const BrushTables* brush);

// Every span of `quad` inside `tile` (quad_spans.h), by each kernel; front
// to back when tile.red is set.
void paint_quad_scalar(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush);
void paint_quad_simd(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush);

// The SIMD instruction set paint_span_simd uses on this processor.
const char* simd_target_name();
