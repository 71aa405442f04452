// The CPU stroke painter: a frame's stroke batch (painterly/stroke_batch.h)
// painted into a picture of our own instead of by GL's rasteriser.  The
// picture is cut into square tiles; each quad is set up once, listed in
// every tile its bounds touch, in drawing order, and each tile is painted
// by one thread, stroke after stroke, into a copy in cache.  A tile's bytes
// depend on its strokes alone, so they are the same for any number of
// threads and any SIMD width.  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpu_paint/brush_texels.h"
#include "cpu_paint/quad_setup.h"
#include "painterly/stroke_batch.h"

// The picture painted: width x height pixels of red, green, blue and alpha
// bytes, bottom row first (index y x width + x), as GL reads a picture back.
// What it holds on entry is the canvas the strokes are blended over; the
// alpha bytes are the canvas's and stay as they are.
struct StrokePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // With PaintSettings::keep_depth, the window depth at every pixel
    // (width x height, same order): 1 (the cleared depth) where no stroke
    // passed the depth test, else the last stroke's that did.
    std::vector<float> depth;
};

// Makes `picture` width x height, black with alpha 255, as GL clears to
// the program's clear colour (0, 0, 0, 1); sizes below 0 count as 0.
void clear_stroke_picture(int width, int height, StrokePicture& picture);

enum class SpanPath {
    simd,    // span_kernel.h's SIMD kernel, the widest the processor has
    scalar,  // its plain kernel: the same bytes
};

struct PaintSettings {
    SpanPath path = SpanPath::simd;
    bool keep_depth = false;  // fill StrokePicture::depth
    bool one_thread = false;  // on the calling thread alone, not the program's pool
    int tile_side = 64;       // pixels; a multiple of 16 from 16 to tile_row_pixels (else 64)
    // A measured option, not GL's picture: the strokes composited nearest
    // first, each pixel in floats under the share the strokes in front
    // leave uncovered, and left alone once that share is below half a level,
    // a tile once all its pixels are; rounded to bytes at the end.  No depth
    // test (no equal-depth rule) and no depth kept.
    bool front_to_back = false;
    // False: GL with the depth test disabled -- each stroke over all before
    // it wherever its window depth is within [0, 1], no depth written
    // (StrokePicture::depth, when kept, stays 1).
    bool depth_test = true;
    // Every stroke white (its red, green and blue 255) and the brush's alpha
    // alone sampled: composited over a black picture, each channel is the
    // height the paint lays (painterly/paint_relief.h).
    bool white_strokes = false;
};

// What the painter keeps between frames so that a frame allocates nothing
// once the sizes have been seen; empty is fine.
struct PaintWork {
    std::vector<QuadSetup> quads;
    std::vector<uint32_t> bin_start;  // per tile, into bin_quads; one more at the end
    std::vector<uint32_t> bin_quads;  // quad indices, tile after tile, each in drawing order
    std::vector<uint32_t> tile_order;  // tiles, the most crowded first
    BrushTables alpha_brush;           // with white_strokes: the brush's alpha table alone
};

// Paints the quads of `batch` (4 vertices a quad, eye space, in drawing
// order; a quad's colour is its first vertex's, its alpha an opacity) onto
// `picture` under `projection` (column-major, as GL returns it) and
// `viewport` (x, y, width, height), as GL draws them as GL_QUADS with
// texturing by `brush` (null: untextured), GL_MODULATE, blending
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) and the depth test GL_LESS against
// a depth buffer cleared to 1.  The picture must be the viewport's size
// (else it is cleared to that size first); a viewport of no area paints
// nothing.  A trailing part of the batch short of 4 vertices is ignored.
void paint_stroke_batch(const StrokeVertex* batch, size_t vertex_count, const double projection[16],
                        const int viewport[4], const BrushTables* brush, const PaintSettings& settings,
                        PaintWork& work, StrokePicture& picture);
