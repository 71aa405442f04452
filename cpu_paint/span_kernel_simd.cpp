// The SIMD kernel of span_kernel.h, compiled once per instruction set that
// Highway targets on this architecture and chosen at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu_paint/span_kernel_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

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

// unorm8_multiply of span_math.h, lane by lane.
HWY_INLINE VI Multiply8(VI a, VI b) {
    const VI t = hn::Add(hn::Mul(a, b), hn::Set(DI(), 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// texel_position of span_math.h.
HWY_INLINE void TexelPosition(VF s, VF scale, VI size, VI* first, VI* weight) {
    const DF df;
    const DI di;
    const VF wrapped = hn::Sub(s, hn::Floor(s));
    const VF u = hn::Sub(hn::Mul(wrapped, scale), hn::Set(df, 128.0f));
    const VI fixed = hn::Add(hn::ConvertTo(di, hn::Floor(u)), hn::Set(di, 256));
    const VI texel = hn::Sub(hn::ShiftRight<8>(fixed), hn::Set(di, 1));
    *first = hn::IfThenElse(hn::Lt(texel, hn::Zero(di)), hn::Add(texel, size), texel);
    *weight = hn::And(fixed, hn::Set(di, 255));
}

// bilinear_byte of span_math.h.
HWY_INLINE VI BilinearByte(VU quad, VI wu, VI wv) {
    const DI di;
    const VU byte = hn::Set(DU(), 255u);
    const VI a00 = hn::BitCast(di, hn::And(quad, byte));
    const VI a10 = hn::BitCast(di, hn::And(hn::ShiftRight<8>(quad), byte));
    const VI a01 = hn::BitCast(di, hn::And(hn::ShiftRight<16>(quad), byte));
    const VI a11 = hn::BitCast(di, hn::ShiftRight<24>(quad));
    const VI full = hn::Set(di, 256);
    const VI wu0 = hn::Sub(full, wu);
    const VI bottom = hn::Add(hn::Mul(a00, wu0), hn::Mul(a10, wu));
    const VI top = hn::Add(hn::Mul(a01, wu0), hn::Mul(a11, wu));
    const VI sum = hn::Add(hn::Add(hn::Mul(bottom, hn::Sub(full, wv)), hn::Mul(top, wv)), hn::Set(di, 32768));
    return hn::ShiftRight<16>(sum);
}

// blend_channel of span_math.h.
HWY_INLINE VI BlendChannel(VI source, VI source_alpha, VI destination) {
    const DI di;
    const VI sum = hn::Add(Multiply8(source, source_alpha),
                           Multiply8(destination, hn::Sub(hn::Set(di, 255), source_alpha)));
    return hn::Min(sum, hn::Set(di, 255));
}

void PaintSpan(const SpanJob& job, const BrushTables* brush) {
    const DF df;
    const DI di;
    const DU du;
    const int lanes = static_cast<int>(hn::Lanes(df));
    const bool textured = brush != nullptr;
    const bool white = textured && brush->white;
    const VF scale_s = hn::Set(df, textured ? 256.0f * static_cast<float>(brush->width) : 0.0f);
    const VF scale_t = hn::Set(df, textured ? 256.0f * static_cast<float>(brush->height) : 0.0f);
    const VI width = hn::Set(di, textured ? brush->width : 0);
    const VI height = hn::Set(di, textured ? brush->height : 0);
    const VI before = hn::Set(di, job.begin - 1), end = hn::Set(di, job.end);
    const VF half = hn::Set(df, 0.5f);
    const VF z_dx = hn::Set(df, job.z_dx), z_row = hn::Set(df, job.z_row);
    const VF s_dx = hn::Set(df, job.s_dx), s_row = hn::Set(df, job.s_row);
    const VF t_dx = hn::Set(df, job.t_dx), t_row = hn::Set(df, job.t_row);
    const VI stroke_alpha = hn::Set(di, job.alpha);
    const VI stroke_red = hn::Set(di, job.red), stroke_green = hn::Set(di, job.green);
    const VI stroke_blue = hn::Set(di, job.blue);
    const VU byte = hn::Set(du, 255u);
    const VU alpha_byte = hn::Set(du, 0xFF000000u);

    for (int x = job.begin - job.begin % lanes; x < job.end; x += lanes) {
        const VI column = hn::Add(hn::Iota(di, 0), hn::Set(di, x));
        const auto inside = hn::And(hn::Gt(column, before), hn::Lt(column, end));
        const VF xr = hn::Add(hn::ConvertTo(df, hn::Add(column, hn::Set(di, job.x_offset))), half);
        const VF z = hn::Add(hn::Mul(z_dx, xr), z_row);
        const VF old_depth = hn::Load(df, job.depth + x);
        const auto pass = hn::And(hn::RebindMask(df, inside),
                                  hn::And(hn::Ge(z, hn::Zero(df)), hn::Lt(z, old_depth)));
        if (hn::AllFalse(df, pass)) continue;
        hn::Store(hn::IfThenElse(pass, z, old_depth), df, job.depth + x);

        VI alpha = stroke_alpha, red = stroke_red, green = stroke_green, blue = stroke_blue;
        if (textured) {
            const VF s = hn::Add(hn::Mul(s_dx, xr), s_row);
            const VF t = hn::Add(hn::Mul(t_dx, xr), t_row);
            VI tx, wu, ty, wv;
            TexelPosition(s, scale_s, width, &tx, &wu);
            TexelPosition(t, scale_t, height, &ty, &wv);
            const VI index = hn::Add(hn::Mul(ty, width), tx);
            alpha = Multiply8(BilinearByte(hn::GatherIndex(du, brush->alpha.data(), index), wu, wv), alpha);
            if (!white) {
                red = Multiply8(BilinearByte(hn::GatherIndex(du, brush->red.data(), index), wu, wv), red);
                green = Multiply8(BilinearByte(hn::GatherIndex(du, brush->green.data(), index), wu, wv), green);
                blue = Multiply8(BilinearByte(hn::GatherIndex(du, brush->blue.data(), index), wu, wv), blue);
            }
        }
        const VU old = hn::Load(du, job.colour + x);
        const VI r = BlendChannel(red, alpha, hn::BitCast(di, hn::And(old, byte)));
        const VI g = BlendChannel(green, alpha, hn::BitCast(di, hn::And(hn::ShiftRight<8>(old), byte)));
        const VI b = BlendChannel(blue, alpha, hn::BitCast(di, hn::And(hn::ShiftRight<16>(old), byte)));
        const VU packed = hn::Or(hn::Or(hn::And(old, alpha_byte), hn::BitCast(du, r)),
                                 hn::Or(hn::ShiftLeft<8>(hn::BitCast(du, g)), hn::ShiftLeft<16>(hn::BitCast(du, b))));
        hn::Store(hn::IfThenElse(hn::RebindMask(du, pass), packed, old), du, job.colour + x);
    }
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace brushlume_simd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace brushlume_simd {
HWY_EXPORT(PaintSpan);
HWY_EXPORT(TargetName);
}  // namespace brushlume_simd

void paint_span_simd(const SpanJob& job, const BrushTables* brush) {
    HWY_DYNAMIC_DISPATCH(brushlume_simd::PaintSpan)(job, brush);
}

const char* simd_target_name() { return HWY_DYNAMIC_DISPATCH(brushlume_simd::TargetName)(); }
#endif
