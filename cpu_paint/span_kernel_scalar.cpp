// The plain kernel of span_kernel.h: the reference the SIMD one matches.
#include "cpu_paint/quad_spans.h"
#include "cpu_paint/span_kernel.h"
#include "cpu_paint/span_math.h"

namespace {

// Integers on the 0..255 scale: an opacity and a colour that is not yet multiplied by it; both
// span functions apply the alpha themselves.
struct Sample {
    int32_t alpha, red, green, blue;
};

// What the pixel at xr takes from the brush and the stroke's colour.
Sample sample_at(const SpanJob& job, const BrushTables* brush, float xr) {
    Sample out{job.alpha, job.red, job.green, job.blue};
    // Returning here keeps the brush pointer from being read when there is no texture.
    if (!brush) return out;
    const float s = job.s_dx * xr + job.s_row;
    const float t = job.t_dx * xr + job.t_row;
    int32_t tx, wu, ty, wv;
    // Positions are in 1/256 texel, measured from texel centres. With width 64, s = 0.25 gives
    // 4096 - 128 = 3968: texel 15, weight 128. s = 0 gives -128, which wraps to texel 63, weight
    // 128.
    texel_position(s, 256.0f * static_cast<float>(brush->width), brush->width, &tx, &wu);
    texel_position(t, 256.0f * static_cast<float>(brush->height), brush->height, &ty, &wv);
    // Each table entry packs a texel with its right and upper neighbours, so this one index serves
    // all four tables.
    const int32_t index = (ty << brush->row_shift) + tx;
    out.alpha = unorm8_multiply(bilinear_byte(brush->alpha[index], wu, wv), out.alpha);
    if (!brush->white) {
        out.red = unorm8_multiply(bilinear_byte(brush->red[index], wu, wv), out.red);
        out.green = unorm8_multiply(bilinear_byte(brush->green[index], wu, wv), out.green);
        out.blue = unorm8_multiply(bilinear_byte(brush->blue[index], wu, wv), out.blue);
    }
    return out;
}

// The offset is added in integers before the conversion, as the SIMD lanes do, to keep the floats
// identical. Offset -36 and column 10 give -25.5.
float column_xr(const SpanJob& job, int x) { return static_cast<float>(x + job.x_offset) + 0.5f; }

}  // namespace

void paint_span_scalar(const SpanJob& job, const BrushTables* brush) {
    for (int x = job.begin; x < job.end; ++x) {
        const float xr = column_xr(job, x);
        const float z = job.z_dx * xr + job.z_row;
        // Written as a negated test so that a NaN depth is skipped too. Equal depth fails, so the
        // earlier stroke stays.
        if (!(z >= 0.0f && z < job.depth[x])) continue;
        if (job.write_depth) job.depth[x] = z;
        const Sample p = sample_at(job, brush, xr);
        const TilePixel old = job.colour[x];
        const int32_t r = blend_channel(p.red, p.alpha, static_cast<int32_t>(old & 255));
        const int32_t g = blend_channel(p.green, p.alpha, static_cast<int32_t>((old >> 8) & 255));
        const int32_t b = blend_channel(p.blue, p.alpha, static_cast<int32_t>((old >> 16) & 255));
        // The top byte is carried over: painting never changes the tile's alpha.
        job.colour[x] = (old & 0xFF000000u) | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                        static_cast<uint32_t>(b) << 16;
    }
}

void paint_span_front_scalar(const SpanJob& job, const BrushTables* brush) {
    for (int x = job.begin; x < job.end; ++x) {
        const float xr = column_xr(job, x);
        const float z = job.z_dx * xr + job.z_row;
        const float left = job.depth[x];
        if (!(left > front_cutoff && z >= 0.0f && z < 1.0f)) continue;
        const Sample p = sample_at(job, brush, xr);
        // With left = 0.5 and alpha 51 the share is about 0.1: red 200 adds about 20 to the light,
        // and about 0.4 stays open for strokes behind.
        const float share = left * (static_cast<float>(p.alpha) * (1.0f / 255.0f));
        job.red_light[x] = job.red_light[x] + share * static_cast<float>(p.red);
        job.green_light[x] = job.green_light[x] + share * static_cast<float>(p.green);
        job.blue_light[x] = job.blue_light[x] + share * static_cast<float>(p.blue);
        job.depth[x] = left - share;
    }
}

void paint_quad_scalar(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
    // The walk fills the job's light pointers on this same condition, so the front kernel runs
    // only when they are set.
    if (tile.red)
        for_each_quad_span(quad, tile, [brush](const SpanJob& job) { paint_span_front_scalar(job, brush); });
    else
        for_each_quad_span(quad, tile, [brush](const SpanJob& job) { paint_span_scalar(job, brush); });
}
