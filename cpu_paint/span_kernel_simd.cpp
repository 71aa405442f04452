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

template <Brush kind>
HWY_INLINE void PaintSpanOf(const SpanJob& job, const BrushTables* brush) {
    const DF df;
    const DI di;
    const DU du;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const int first = job.begin - job.begin % lanes;
    const VI before = hn::Set(di, job.begin - 1), end = hn::Set(di, job.end);
    const VF z_dx = hn::Set(df, job.z_dx), z_row = hn::Set(df, job.z_row);
    const VF s_dx = hn::Set(df, job.s_dx), s_row = hn::Set(df, job.s_row);
    const VF t_dx = hn::Set(df, job.t_dx), t_row = hn::Set(df, job.t_row);
    const bool textured = kind != Brush::none;
    const VF scale_s = hn::Set(df, textured ? 256.0f * static_cast<float>(brush->width) : 0.0f);
    const VF scale_t = hn::Set(df, textured ? 256.0f * static_cast<float>(brush->height) : 0.0f);
    const VI width = hn::Set(di, textured ? brush->width : 0), height = hn::Set(di, textured ? brush->height : 0);
    const int row_shift = textured ? brush->row_shift : 0;
    const bool opaque = job.alpha == 255;
    const VU colour_rb = hn::Set(du, static_cast<uint32_t>(job.red | job.blue << 16));
    const VU colour_g = hn::Set(du, static_cast<uint32_t>(job.green));
    const VU stroke_alpha = hn::Set(du, static_cast<uint32_t>(job.alpha));
    const VI step = hn::Set(di, lanes);
    const VF step_f = hn::Set(df, static_cast<float>(lanes));
    // Whole numbers and halves, exact in floats: stepping gives the sums
    // the plain kernel forms.
    VI column = hn::Add(hn::Iota(di, 0), hn::Set(di, first));
    VF xr = hn::Add(hn::ConvertTo(df, hn::Add(column, hn::Set(di, job.x_offset))), hn::Set(df, 0.5f));

    for (int x = first; x < job.end; x += lanes, column = hn::Add(column, step), xr = hn::Add(xr, step_f)) {
        const VF z = hn::Add(hn::Mul(z_dx, xr), z_row);
        const VF old_depth = hn::Load(df, job.depth + x);
        const auto inside = hn::RebindMask(df, hn::And(hn::Gt(column, before), hn::Lt(column, end)));
        const auto pass = hn::And(inside, hn::And(hn::Ge(z, hn::Zero(df)), hn::Lt(z, old_depth)));
        if (hn::AllFalse(df, pass)) continue;
        hn::Store(hn::IfThenElse(pass, z, old_depth), df, job.depth + x);

        VU alpha = stroke_alpha, source_rb = colour_rb, source_g = colour_g;
        if (textured) {
            VI tx, wu, ty, wv;
            TexelPosition(hn::Add(hn::Mul(s_dx, xr), s_row), scale_s, width, &tx, &wu);
            TexelPosition(hn::Add(hn::Mul(t_dx, xr), t_row), scale_t, height, &ty, &wv);
            const VI index = hn::Add(hn::ShiftLeftSame(ty, row_shift), tx);
            const auto sample = [&](const std::vector<uint32_t>& table, int factor) {
                const VI byte = BilinearByte(hn::GatherIndex(du, table.data(), index), wu, wv);
                // A byte times 255 / 255 is the byte.
                return hn::BitCast(du, factor == 255 ? byte : Multiply8(byte, hn::Set(di, factor)));
            };
            alpha = sample(brush->alpha, opaque ? 255 : job.alpha);
            if (kind == Brush::coloured) {
                source_rb = hn::Or(sample(brush->red, job.red), hn::ShiftLeft<16>(sample(brush->blue, job.blue)));
                source_g = sample(brush->green, job.green);
            }
        }
        // The brush's clear corners leave the colour as it is.
        if (textured && hn::AllTrue(du, hn::Eq(alpha, hn::Zero(du)))) continue;
        const VU old = hn::Load(du, job.colour + x);
        hn::Store(hn::IfThenElse(hn::RebindMask(du, pass), Blend(source_rb, source_g, alpha, old), old), du,
                  job.colour + x);
    }
}

template <Brush kind>
void PaintQuadOf(const QuadSetup& quad, const TileRows& tile, const BrushTables* brush) {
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
