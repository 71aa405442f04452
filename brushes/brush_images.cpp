#include "brushes/brush_images.h"

#include <cmath>

#include "brushes/texture_noise.h"

// Each brush is a function of the texel's centre (u, v), u along the length
// and v across it, both -1 .. 1 over the image, giving the mark's alpha in
// 0 .. 1.  Bristle brushes share one model: paint laid in rows (one row per
// bristle, its load varying across the brush: the streaks), each row
// starting and ending at its own place (the ragged ends) and thinning toward
// the end where the brush lifts.

namespace {

constexpr double pi = 3.14159265358979323846;

// The bristles of one brush: how many across its width and its seeds.
struct Bristles {
    uint32_t seed;
    double count;  // bristles across v = -1 .. 1

    // How much paint the bristles at v carry, 0 .. 1: coarse streaks with
    // single hairs on them.
    double load(double v) const {
        const double t = (v + 1.0) * 0.5 * count;
        return 0.6 * line_noise(seed, t) + 0.4 * line_noise(seed + 1, t * 2.7);
    }
    // Where the bristles at v start (kind 0) or end (kind 1), 0 .. 1: coarse
    // for the brush's own outline, with the odd hair standing out.
    double jag(double v, uint32_t kind) const {
        const double t = (v + 1.0) * 0.5 * count;
        return 0.5 * line_noise(seed + 2 + kind, t * 0.35) + 0.5 * line_noise(seed + 4 + kind, t * 1.6);
    }
};

// Distance inside an interval, in the interval's units: negative outside.
double inside(double x, double low, double high) { return std::fmin(x - low, high - x); }

// A round brush pressed and pulled: a teardrop 2.3 times longer than wide,
// full where the brush came down, its bristles tapering, thinning and
// ending one by one toward the tail.
double round_bristle(double u, double v) {
    const Bristles b{101, 46.0};
    const double half_length = 0.90, half_width = 0.39;
    // Each row of bristles reaches its own length.
    const double reach = half_length - 0.28 * b.jag(v, 1);
    const double t = (u + half_length) / (half_length + reach);  // 0 at the head, 1 at the tail
    if (t <= 0.0 || t >= 1.0) return 0.0;
    const double width = half_width * std::pow(std::sin(pi * std::pow(t, 0.65)), 0.75);
    const double side = width - std::fabs(v);
    if (side <= 0.0) return 0.0;
    const double edge = smooth_step(0.0, 0.05, side) * smooth_step(0.0, 0.05, t * 2.0 * half_length) *
                        smooth_step(1.0, 0.8, t);
    const double load = b.load(v);
    const double drying = 1.0 - 0.6 * smooth_step(0.35, 1.0, t) * (1.0 - load);
    return edge * (0.5 + 0.5 * load) * drying;
}

// A flat brush: a band 2 times longer than wide with straight sides, a
// clean start and bristles splaying apart at the end.
double flat_bristle(double u, double v) {
    const Bristles b{202, 40.0};
    const double half_length = 0.86, half_width = 0.43;
    const double side = half_width - std::fabs(v);
    if (side <= 0.0) return 0.0;
    const double start = -half_length + 0.05 * b.jag(v, 0);
    const double end = half_length - 0.30 * b.jag(v, 1);
    const double edge = smooth_step(0.0, 0.04, inside(u, start, end)) * smooth_step(0.0, 0.03, side);
    const double load = b.load(v);
    const double splay = 1.0 - 0.7 * smooth_step(0.2, end, u) * (1.0 - load) * (1.0 - load);
    return edge * (0.3 + 0.7 * load) * splay;
}

// A filbert: a flat brush with an oval tip, 2.2 times longer than wide,
// full at the start and rounding off to the tip.
double filbert(double u, double v) {
    const Bristles b{303, 42.0};
    const double half_length = 0.88, half_width = 0.40;
    // The heel, where the brush came down, is a shallow curve.
    const double heel = 0.10 * (v / half_width) * (v / half_width);
    const double start = -half_length + heel + 0.07 * b.jag(v, 0);
    // The outline's half width: straight along the body, an ellipse's over
    // the last 60% of the length.
    const double body_end = half_length - 0.60 * 2.0 * half_length;
    const double t = u <= body_end ? 0.0 : (u - body_end) / (half_length - body_end);
    const double width = t >= 1.0 ? 0.0 : half_width * std::sqrt(1.0 - t * t);
    const double side = width - std::fabs(v);
    if (side <= 0.0 || u <= start) return 0.0;
    const double edge = smooth_step(0.0, 0.10, u - start) * smooth_step(0.0, 0.045, side);
    const double load = b.load(v);
    const double tip = 1.0 - 0.35 * smooth_step(0.3, half_length, u) * (1.0 - load);
    return edge * (0.5 + 0.5 * load) * tip;
}

// A dry brush dragged over the canvas: a flat band 2 times longer than wide
// that paint covers only in broken streaks, the gaps growing toward the end.
double dry_brush(double u, double v) {
    const Bristles b{404, 34.0};
    const double half_length = 0.88, half_width = 0.45;
    const double side = half_width - std::fabs(v);
    if (side <= 0.0) return 0.0;
    const double start = -half_length + 0.10 * b.jag(v, 0);
    const double end = half_length - 0.35 * b.jag(v, 1);
    const double edge = smooth_step(0.0, 0.05, inside(u, start, end)) * smooth_step(0.0, 0.04, side);
    // Paint catches on the canvas's grain: noise stretched along the length,
    // cut at a level that rises toward the end of the stroke.
    const double across = (v + 1.0) * 0.5 * b.count * 2.0;
    const double grain = 0.5 * tiled_noise(405, (u + 1.0) * 2.5, across, 1 << 20, 1 << 20) +
                         0.3 * tiled_noise(406, (u + 1.0) * 7.0, across * 2.1, 1 << 20, 1 << 20) +
                         0.2 * tiled_noise(407, (u + 1.0) * 16.0, across * 3.7, 1 << 20, 1 << 20);
    const double level = 0.30 + 0.25 * smooth_step(-0.6, end, u) + 0.25 * (1.0 - b.load(v));
    const double paint = smooth_step(level, level + 0.12, grain);
    return edge * paint * (0.75 + 0.25 * b.load(v));
}

// A palette knife's smear: a slanted band 2.6 times longer than wide with
// hard, straight edges where the blade's sides pressed, nearly opaque, paint
// piled along the edges, fine scrapes along the length, and the end where
// the blade lifted breaking into streaks.
double palette_knife(double u, double v) {
    const Bristles grit{501, 70.0};  // grit in the paint: the scrapes
    const double half_length = 0.74, half_width = 0.33;
    const double side = half_width - std::fabs(v);
    if (side <= 0.0) return 0.0;
    const double slant = 0.18 * v / half_width;  // the blade is held at an angle
    const double start = -half_length + slant;
    const double end = half_length + slant - 0.18 * grit.jag(v, 1);
    const double along = inside(u, start, end);
    if (along <= 0.0) return 0.0;
    const double edge = smooth_step(0.0, 0.015, along) * smooth_step(0.0, 0.012, side);
    const double ridge = 0.35 * smooth_step(0.07, 0.0, side);
    const double scrape = grit.load(v);
    const double scraped = 1.0 - 0.4 * smooth_step(0.3, 0.18, scrape);
    // Toward the end the paint runs out in streaks.
    const double lift = smooth_step(end - 0.55, end, u);
    const double streaks = 1.0 - lift * smooth_step(0.35, 0.6, 1.0 - scrape);
    const double body = 0.82 + 0.18 * line_noise(503, (u + 1.0) * 4.0);
    return edge * std::fmin(1.0, body * scraped + ridge) * streaks;
}

// A dot: a round dab with a slightly irregular rim and a speckled body.
double dot(double u, double v) {
    const double r = std::sqrt(u * u + v * v);
    const double angle = std::atan2(v, u);
    const double rim = 0.62 + 0.05 * (tiled_noise(601, (angle + pi) / (2.0 * pi) * 9.0, 0.5, 9, 1) - 0.5);
    const double edge = smooth_step(0.0, 0.09, rim - r);
    const double speckle = tiled_noise(602, (u + 1.0) * 20.0, (v + 1.0) * 20.0, 40, 40);
    return edge * (0.78 + 0.22 * speckle);
}

using BrushFunction = double (*)(double u, double v);

BrushFunction brush_function(BrushShape shape) {
    switch (shape) {
    case BrushShape::round_bristle:
        return round_bristle;
    case BrushShape::flat_bristle:
        return flat_bristle;
    case BrushShape::filbert:
        return filbert;
    case BrushShape::dry_brush:
        return dry_brush;
    case BrushShape::palette_knife:
        return palette_knife;
    case BrushShape::dot:
        return dot;
    case BrushShape::image:
        break;
    }
    return nullptr;
}

}  // namespace

RgbaImage make_brush_image(BrushShape shape) {
    RgbaImage image;
    const BrushFunction alpha_at = brush_function(shape);
    if (!alpha_at) return image;
    const int side = brush_image_side;
    image.width = image.height = side;
    image.rgba.assign(static_cast<size_t>(side) * side * 4, 255);
    const double half = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double a = alpha_at((x + 0.5) / half - 1.0, (y + 0.5) / half - 1.0);
            a = a < 0.0 ? 0.0 : a > 1.0 ? 1.0 : a;
            const bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            image.rgba[(static_cast<size_t>(y) * side + x) * 4 + 3] =
                border ? 0 : static_cast<uint8_t>(std::lround(a * 255.0));
        }
    }
    return image;
}
