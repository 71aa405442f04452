// The spans of one quad inside one tile, row by row and part by part, as
// SpanJob records (span_kernel.h) for a kernel to paint: the walk both
// kernels share, inlined into each so that a quad costs one call.
#pragma once

#include <algorithm>

#include "cpu_paint/quad_setup.h"
#include "cpu_paint/span_kernel.h"

// Calls paint(job) for every non-empty span of `quad` in `tile`, rows
// bottom up, within a row the quad's parts in order.
template <typename Paint>
inline void for_each_quad_span(const QuadSetup& quad, const TileRows& tile, Paint&& paint) {
    const int row_begin = std::max(quad.row_begin, tile.y0), row_end = std::min(quad.row_end, tile.y0 + tile.height);
    const int col_begin = std::max(quad.col_begin, tile.x0), col_end = std::min(quad.col_end, tile.x0 + tile.width);
    if (row_begin >= row_end || col_begin >= col_end) return;
    SpanJob job;
    job.x_offset = tile.x0 - quad.ref_x;
    job.red = quad.red;
    job.green = quad.green;
    job.blue = quad.blue;
    job.alpha = quad.alpha;
    job.write_depth = tile.write_depth;
    for (int py = row_begin; py < row_end; ++py) {
        const float yr = static_cast<float>(py - quad.ref_y) + 0.5f;
        job.colour = tile.colour + (py - tile.y0) * tile_row_pixels;
        job.depth = tile.depth + (py - tile.y0) * tile_row_pixels;
        if (tile.red) {
            job.red_light = tile.red + (py - tile.y0) * tile_row_pixels;
            job.green_light = tile.green + (py - tile.y0) * tile_row_pixels;
            job.blue_light = tile.blue + (py - tile.y0) * tile_row_pixels;
        }
        for (int part = 0; part < quad.part_count; ++part) {
            int begin, end;
            if (!part_span(quad, part, py, &begin, &end)) continue;
            begin = std::max(begin, col_begin);
            end = std::min(end, col_end);
            if (begin >= end) continue;
            job.begin = begin - tile.x0;
            job.end = end - tile.x0;
            job.s_dx = quad.s[part].dx;
            job.s_row = quad.s[part].dy * yr + quad.s[part].at_ref;
            job.t_dx = quad.t[part].dx;
            job.t_row = quad.t[part].dy * yr + quad.t[part].at_ref;
            job.z_dx = quad.z[part].dx;
            job.z_row = quad.z[part].dy * yr + quad.z[part].at_ref;
            paint(job);
        }
    }
}
