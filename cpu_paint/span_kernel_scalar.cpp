// The plain kernel of span_kernel.h: the reference the SIMD one matches.
#include "cpu_paint/span_kernel.h"
#include "cpu_paint/quad_spans.h"
#include "cpu_paint/span_math.h"

void paint_span_scalar(const SpanJob& job, const BrushTables* brush) {
    const bool textured = brush != nullptr;
    const bool white = textured && brush->white;
    const float scale_s = textured ? 256.0f * static_cast<float>(brush->width) : 0.0f;
    const float scale_t = textured ? 256.0f * static_cast<float>(brush->height) : 0.0f;
    for (int x = job.begin; x < job.end; ++x) {
        const float xr = static_cast<float>(x + job.x_offset) + 0.5f;
        const float z = job.z_dx * xr + job.z_row;
        if (!(z >= 0.0f && z < job.depth[x])) continue;
        job.depth[x] = z;
        int32_t alpha = job.alpha, red = job.red, green = job.green, blue = job.blue;
        if (textured) {
            const float s = job.s_dx * xr + job.s_row;
            const float t = job.t_dx * xr + job.t_row;
            int32_t tx, wu, ty, wv;
            texel_position(s, scale_s, brush->width, &tx, &wu);
            texel_position(t, scale_t, brush->height, &ty, &wv);
            const int32_t index = (ty << brush->row_shift) + tx;
            alpha = unorm8_multiply(bilinear_byte(brush->alpha[index], wu, wv), alpha);
            if (!white) {
                red = unorm8_multiply(bilinear_byte(brush->red[index], wu, wv), red);
                green = unorm8_multiply(bilinear_byte(brush->green[index], wu, wv), green);
                blue = unorm8_multiply(bilinear_byte(brush->blue[index], wu, wv), blue);
            }
        }
        const TilePixel old = job.colour[x];
        const int32_t r = blend_channel(red, alpha, static_cast<int32_t>(old & 255));
        const int32_t g = blend_channel(green, alpha, static_cast<int32_t>((old >> 8) & 255));
        const int32_t b = blend_channel(blue, alpha, static_cast<int32_t>((old >> 16) & 255));
        job.colour[x] = (old & 0xFF000000u) | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                        static_cast<uint32_t>(b) << 16;
    }
}

void paint_quad_scalar(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
    for_each_quad_span(quad, tile, [brush](const SpanJob& job) { paint_span_scalar(job, brush); });
}
