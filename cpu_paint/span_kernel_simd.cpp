// The SIMD kernel of span_kernel.h, compiled once per instruction set that
// Highway targets on this architecture and chosen at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu_paint/span_kernel_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "cpu_paint/quad_spans.h"
#include "cpu_paint/span_kernel.h"

HWY_BEFORE_NAMESPACE();
namespace brushlume_simd {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using VU = hn::Vec<DU>;

// A lane of one 32-bit number has no 16-bit halves to work on: that target
// runs the plain kernel, which is what it would compute anyway.
#if HWY_TARGET != HWY_SCALAR

// unorm8_multiply of span_math.h, lane by lane.
HWY_INLINE VI Multiply8(VI a, VI b) {
    const VI t = hn::Add(hn::Mul(a, b), hn::Set(DI(), 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// texel_position of span_math.h; scale and size as floats and integers.
HWY_INLINE void TexelPosition(VF s, VF scale, VI size, VI* first, VI* weight) {
    const DF df;
    const DI di;
    const VF wrapped = hn::Sub(s, hn::Floor(s));
    const VI fixed = hn::ConvertTo(di, hn::Floor(hn::Sub(hn::Mul(wrapped, scale), hn::Set(df, 128.0f))));
    const VI texel = hn::ShiftRight<8>(fixed);
    *first = hn::IfThenElse(hn::Lt(texel, hn::Zero(di)), hn::Add(texel, size), texel);
    *weight = hn::And(fixed, hn::Set(di, 255));
}

using D16 = hn::Repartition<uint16_t, DU>;
using V16 = hn::Vec<D16>;

// A 32-bit lane's value 0..65535 in both of its 16-bit halves.
HWY_INLINE V16 BothHalves(VU v) { return hn::BitCast(D16(), hn::Or(v, hn::ShiftLeft<16>(v))); }

// bilinear_byte of span_math.h: the two rows blended across at once, one in
// each 16-bit half (a byte times 256 at most), then the halves blended up.
HWY_INLINE VI BilinearByte(VU quad, VI wu, VI wv) {
    const DI di;
    const DU du;
    const D16 d16;
    const VU halves = hn::Set(du, 0x00FF00FFu);
    const V16 left = hn::BitCast(d16, hn::And(quad, halves));                      // (x, y), (x, y + 1)
    const V16 right = hn::BitCast(d16, hn::And(hn::ShiftRight<8>(quad), halves));  // (x + 1, y), (x + 1, y + 1)
    const V16 weight = BothHalves(hn::BitCast(du, wu));
    const V16 across = hn::Add(hn::Mul(left, hn::Sub(hn::Set(d16, 256), weight)), hn::Mul(right, weight));
    const VI bottom = hn::BitCast(di, hn::And(hn::BitCast(du, across), hn::Set(du, 0xFFFFu)));
    const VI top = hn::BitCast(di, hn::ShiftRight<16>(hn::BitCast(du, across)));
    const VI sum = hn::Add(hn::Add(hn::Mul(bottom, hn::Sub(hn::Set(di, 256), wv)), hn::Mul(top, wv)),
                           hn::Set(di, 32768));
    return hn::ShiftRight<16>(sum);
}

// unorm8_multiply on 16-bit lanes, each a byte, by factors of 0..255: a
// product and its rounding stay below 65536.
HWY_INLINE V16 Multiply8Halves(V16 bytes, V16 factor) {
    const V16 t = hn::Add(hn::Mul(bytes, factor), hn::Set(D16(), 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// What a stroke's pixels take from the brush.
enum class Brush { none, white, coloured };

// blend_channel of span_math.h, red and blue in the halves of one 16-bit
// pair, green in another; the sums cannot exceed 255 (each product is at
// most the rounded share of 255 its factor gives), so they need no
// saturation.  Alpha stays the canvas's.
HWY_INLINE VU Blend(VU source_rb, VU source_g, VU alpha, VU old) {
    const DU du;
    const D16 d16;
    const VU low_bytes = hn::Set(du, 0x00FF00FFu);
    const V16 factor = BothHalves(alpha);
    const V16 inverse = hn::Sub(hn::Set(d16, 255), factor);
    const V16 old_rb = hn::BitCast(d16, hn::And(old, low_bytes));
    const V16 old_g = hn::BitCast(d16, hn::And(hn::ShiftRight<8>(old), hn::Set(du, 255u)));
    const V16 rb = hn::Add(Multiply8Halves(hn::BitCast(d16, source_rb), factor), Multiply8Halves(old_rb, inverse));
    const V16 g = hn::Add(Multiply8Halves(hn::BitCast(d16, source_g), factor), Multiply8Halves(old_g, inverse));
    return hn::Or(hn::Or(hn::BitCast(du, rb), hn::ShiftLeft<8>(hn::BitCast(du, g))),
                  hn::And(old, hn::Set(du, 0xFF000000u)));
}

// A span's brush samples: the alpha and the colour (red and blue paired,
// green alone) each pixel takes, as the plain kernel computes them.
template <Brush kind>
struct SpanSampler {
    HWY_INLINE SpanSampler(const SpanJob& job, const BrushTables* brush_tables)
        : brush(brush_tables),
          s_dx(hn::Set(DF(), job.s_dx)),
          s_row(hn::Set(DF(), job.s_row)),
          t_dx(hn::Set(DF(), job.t_dx)),
          t_row(hn::Set(DF(), job.t_row)),
          scale_s(hn::Set(DF(), kind != Brush::none ? 256.0f * static_cast<float>(brush->width) : 0.0f)),
          scale_t(hn::Set(DF(), kind != Brush::none ? 256.0f * static_cast<float>(brush->height) : 0.0f)),
          width(hn::Set(DI(), kind != Brush::none ? brush->width : 0)),
          height(hn::Set(DI(), kind != Brush::none ? brush->height : 0)),
          row_shift(kind != Brush::none ? brush->row_shift : 0),
          red(job.red),
          green(job.green),
          blue(job.blue),
          alpha(job.alpha),
          colour_rb(hn::Set(DU(), static_cast<uint32_t>(job.red | job.blue << 16))),
          colour_g(hn::Set(DU(), static_cast<uint32_t>(job.green))),
          stroke_alpha(hn::Set(DU(), static_cast<uint32_t>(job.alpha))) {}

    HWY_INLINE void Sample(VF xr, VU* alpha_out, VU* rb_out, VU* g_out) const {
        *alpha_out = stroke_alpha;
        *rb_out = colour_rb;
        *g_out = colour_g;
        if (kind == Brush::none) return;
        const DI di;
        const DU du;
        VI tx, wu, ty, wv;
        TexelPosition(hn::Add(hn::Mul(s_dx, xr), s_row), scale_s, width, &tx, &wu);
        TexelPosition(hn::Add(hn::Mul(t_dx, xr), t_row), scale_t, height, &ty, &wv);
        const VI index = hn::Add(hn::ShiftLeftSame(ty, row_shift), tx);
        const auto sample = [&](const std::vector<uint32_t>& table, int factor) {
            const VI byte = BilinearByte(hn::GatherIndex(du, table.data(), index), wu, wv);
            // A byte times 255 / 255 is the byte.
            return hn::BitCast(du, factor == 255 ? byte : Multiply8(byte, hn::Set(di, factor)));
        };
        *alpha_out = sample(brush->alpha, alpha);
        if (kind == Brush::coloured) {
            *rb_out = hn::Or(sample(brush->red, red), hn::ShiftLeft<16>(sample(brush->blue, blue)));
            *g_out = sample(brush->green, green);
        }
    }

    const BrushTables* brush;
    VF s_dx, s_row, t_dx, t_row, scale_s, scale_t;
    VI width, height;
    int row_shift, red, green, blue, alpha;
    VU colour_rb, colour_g, stroke_alpha;
};

// The lanes of a span from `first` on: their columns, their xr, and which
// are inside [begin, end).
struct SpanLanes {
    HWY_INLINE explicit SpanLanes(const SpanJob& job)
        : lanes(static_cast<int>(hn::Lanes(DF()))),
          first(job.begin - job.begin % lanes),
          before(hn::Set(DI(), job.begin - 1)),
          end(hn::Set(DI(), job.end)),
          column(hn::Add(hn::Iota(DI(), 0), hn::Set(DI(), first))),
          // Whole numbers and halves, exact in floats: stepping gives the
          // sums the plain kernel forms.
          xr(hn::Add(hn::ConvertTo(DF(), hn::Add(column, hn::Set(DI(), job.x_offset))), hn::Set(DF(), 0.5f))) {}
    HWY_INLINE hn::Mask<DF> Inside() const { return hn::RebindMask(DF(), hn::And(hn::Gt(column, before), hn::Lt(column, end))); }
    HWY_INLINE void Next() {
        column = hn::Add(column, hn::Set(DI(), lanes));
        xr = hn::Add(xr, hn::Set(DF(), static_cast<float>(lanes)));
    }
    int lanes, first;
    VI before, end, column;
    VF xr;
};

template <Brush kind>
HWY_INLINE void PaintSpanOf(const SpanJob& job, const BrushTables* brush) {
    const DF df;
    const DU du;
    const VF z_dx = hn::Set(df, job.z_dx), z_row = hn::Set(df, job.z_row);
    const SpanSampler<kind> sampler(job, brush);
    SpanLanes at(job);
    for (int x = at.first; x < job.end; x += at.lanes, at.Next()) {
        const VF z = hn::Add(hn::Mul(z_dx, at.xr), z_row);
        const VF old_depth = hn::Load(df, job.depth + x);
        const auto pass = hn::And(at.Inside(), hn::And(hn::Ge(z, hn::Zero(df)), hn::Lt(z, old_depth)));
        if (hn::AllFalse(df, pass)) continue;
        if (job.write_depth) hn::Store(hn::IfThenElse(pass, z, old_depth), df, job.depth + x);
        VU alpha, source_rb, source_g;
        sampler.Sample(at.xr, &alpha, &source_rb, &source_g);
        // The brush's clear corners leave the colour as it is.
        if (kind != Brush::none && hn::AllTrue(du, hn::Eq(alpha, hn::Zero(du)))) continue;
        const VU old = hn::Load(du, job.colour + x);
        hn::Store(hn::IfThenElse(hn::RebindMask(du, pass), Blend(source_rb, source_g, alpha, old), old), du,
                  job.colour + x);
    }
}

// paint_span_front_scalar of span_kernel.h, lane by lane.
template <Brush kind>
HWY_INLINE void PaintSpanFrontOf(const SpanJob& job, const BrushTables* brush) {
    const DF df;
    const DU du;
    const VF z_dx = hn::Set(df, job.z_dx), z_row = hn::Set(df, job.z_row);
    const VF cutoff = hn::Set(df, front_cutoff), one = hn::Set(df, 1.0f), per_level = hn::Set(df, 1.0f / 255.0f);
    const SpanSampler<kind> sampler(job, brush);
    SpanLanes at(job);
    for (int x = at.first; x < job.end; x += at.lanes, at.Next()) {
        const VF z = hn::Add(hn::Mul(z_dx, at.xr), z_row);
        const VF left = hn::Load(df, job.depth + x);
        const auto open = hn::And(at.Inside(), hn::And(hn::Gt(left, cutoff),
                                                        hn::And(hn::Ge(z, hn::Zero(df)), hn::Lt(z, one))));
        if (hn::AllFalse(df, open)) continue;
        VU alpha, source_rb, source_g;
        sampler.Sample(at.xr, &alpha, &source_rb, &source_g);
        const VF share = hn::Mul(left, hn::Mul(hn::ConvertTo(df, hn::BitCast(DI(), alpha)), per_level));
        const auto channel = [&](VU bytes) { return hn::ConvertTo(df, hn::BitCast(DI(), bytes)); };
        const VF r = channel(hn::And(source_rb, hn::Set(du, 255u)));
        const VF b = channel(hn::ShiftRight<16>(source_rb));
        const VF g = channel(source_g);
        float* light[3] = {job.red_light + x, job.green_light + x, job.blue_light + x};
        const VF colours[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            const VF sum = hn::Load(df, light[c]);
            hn::Store(hn::IfThenElse(open, hn::Add(sum, hn::Mul(share, colours[c])), sum), df, light[c]);
        }
        hn::Store(hn::IfThenElse(open, hn::Sub(left, share), left), df, job.depth + x);
    }
}

template <Brush kind>
void PaintQuadOf(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
    if (tile.red)
        for_each_quad_span(quad, tile, [brush](const SpanJob& job) { PaintSpanFrontOf<kind>(job, brush); });
    else
        for_each_quad_span(quad, tile, [brush](const SpanJob& job) { PaintSpanOf<kind>(job, brush); });
}

#endif  // HWY_TARGET != HWY_SCALAR

void PaintQuad(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
#if HWY_TARGET == HWY_SCALAR
    paint_quad_scalar(quad, tile, brush);
#else
    if (!brush)
        PaintQuadOf<Brush::none>(quad, tile, brush);
    else if (brush->white)
        PaintQuadOf<Brush::white>(quad, tile, brush);
    else
        PaintQuadOf<Brush::coloured>(quad, tile, brush);
#endif
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace brushlume_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace brushlume_simd {
HWY_EXPORT(PaintQuad);
HWY_EXPORT(TargetName);
}  // namespace brushlume_simd

void paint_quad_simd(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
    HWY_DYNAMIC_DISPATCH(brushlume_simd::PaintQuad)(quad, tile, brush);
}

const char* simd_target_name() { return HWY_DYNAMIC_DISPATCH(brushlume_simd::TargetName)(); }
#endif
