#include "style/named_styles.h"

// Starting points from the published styles (Hertzmann 1998: Impressionist,
// Expressionist, Colorist Wash, Pointillist), in our units: stroke sizes in
// pixels (radius R is a side of 2R), thresholds as colour distances of 0 to
// 255, lengths in pixels.  Every painting style keeps its strokes steady and
// spreads its anchors by area.

namespace {

std::array<float, 3> rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}

StyleSettings painting() {
    StyleSettings s;
    s.steady = true;
    s.spread_by_area = true;
    s.size_unit = SizeUnit::pixels;
    s.orient = true;
    s.jitter = 0.2f;  // of the stroke's side, in pixel units
    return s;
}

// Radii 8, 4, 2; threshold 100; curved strokes of 4 to 16 steps.
StyleSettings impressionist() {
    StyleSettings s = painting();
    s.strokes = 3000;
    s.brush = BrushShape::round_bristle;
    s.stroke_pixels = 16.0f;
    s.layers = 3;
    s.layer_size = 0.5f;
    s.layer_threshold = 100.0f;
    s.stroke_length = 64.0f;
    s.curvature = 1.0f;
    s.background = rgb(0xf2, 0xea, 0xd8);
    s.canvas = CanvasKind::canvas;
    s.relief = 0.5f;
    return s;
}

// Threshold 50, straighter strokes (curvature .25) of 10 to 16 steps,
// opacity .7, value jitter .5.
StyleSettings expressionist() {
    StyleSettings s = painting();
    s.strokes = 3000;
    s.brush = BrushShape::flat_bristle;
    s.stroke_pixels = 16.0f;
    s.layers = 3;
    s.layer_size = 0.5f;
    s.layer_threshold = 50.0f;
    s.stroke_length = 128.0f;
    s.curvature = 0.25f;
    s.value_jitter = 0.5f;
    s.opacity_min = 0.7f;
    s.opacity_max = 0.7f;
    s.background = rgb(0xe8, 0xe0, 0xd0);
    s.canvas = CanvasKind::canvas;
    s.relief = 0.6f;
    return s;
}

// Radii 4, 2; threshold 100; dabs only; value jitter 1, hue jitter .3.
StyleSettings pointillist() {
    StyleSettings s = painting();
    s.orient = false;
    s.strokes = 8000;
    s.brush = BrushShape::dot;
    s.stroke_pixels = 8.0f;
    s.layers = 2;
    s.layer_size = 0.5f;
    s.layer_threshold = 100.0f;
    s.stroke_length = 0.0f;
    s.hue_jitter = 0.3f;
    s.value_jitter = 1.0f;
    s.background = rgb(0xf4, 0xf0, 0xe6);
    return s;
}

// The published Colorist Wash: threshold 200, opacity .5, each of red,
// green and blue jittered by .3 (here saturation and value), on paper.
StyleSettings watercolour_wash() {
    StyleSettings s = painting();
    s.strokes = 2000;
    s.brush = BrushShape::filbert;
    s.stroke_pixels = 16.0f;
    s.layers = 3;
    s.layer_size = 0.5f;
    s.layer_threshold = 200.0f;
    s.stroke_length = 64.0f;
    s.curvature = 1.0f;
    s.hue_jitter = 0.05f;
    s.saturation_jitter = 0.3f;
    s.value_jitter = 0.3f;
    s.opacity_min = 0.4f;
    s.opacity_max = 0.6f;
    s.background = rgb(0xfa, 0xf7, 0xf0);
    s.canvas = CanvasKind::paper;
    return s;
}

// Many small strokes in four layers with a low threshold, so that edges,
// thin lines and texture get strokes of their own.
StyleSettings detailed() {
    StyleSettings s = painting();
    s.strokes = 12000;
    s.brush = BrushShape::round_bristle;
    s.stroke_pixels = 12.0f;
    s.layers = 4;
    s.layer_size = 0.5f;
    s.layer_threshold = 15.0f;
    s.stroke_length = 24.0f;
    s.curvature = 1.0f;
    return s;
}

}  // namespace

const NamedStyle* named_styles() {
    static const NamedStyle styles[named_style_count] = {
        {"specification", "Specification", StyleSettings()},
        {"impressionist", "Impressionist", impressionist()},
        {"expressionist", "Expressionist", expressionist()},
        {"pointillist", "Pointillist", pointillist()},
        {"watercolour-wash", "Watercolour Wash", watercolour_wash()},
        {"detailed", "Detailed", detailed()},
    };
    return styles;
}

const NamedStyle* find_named_style(std::string_view key) {
    const NamedStyle* styles = named_styles();
    for (int k = 0; k < named_style_count; ++k)
        if (key == styles[k].key) return &styles[k];
    return nullptr;
}

std::string named_style_keys() {
    std::string keys;
    for (int k = 0; k < named_style_count; ++k) keys += std::string(k ? ", " : "") + named_styles()[k].key;
    return keys;
}
