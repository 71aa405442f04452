#include "style/named_styles.h"

// The painting styles, after the published ones (Hertzmann 1998:
// Impressionist, Expressionist, Colorist Wash, Pointillist) and tuned by eye
// and by the measures of tools/bench/style_measures.cpp on the sample ball,
// the exported kiosk and a ball of thin lines: stroke sizes and lengths in
// pixels, thresholds as colour distances.  Every one keeps its strokes steady,
// spreads its anchors by area, lays a wash of the model's colours under them
// so that the canvas shows only round the model, and keeps its colour jitter
// small: colours that differ from stroke to stroke read as flicker once the
// model turns.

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
    s.threshold = 0.5f;  // long strokes carry on over gentle shading
    s.jitter = 0.2f;     // of the stroke's side, in pixel units
    s.underpainting = 1.0f;
    return s;
}

// Curved strokes of a round bristle brush along the form, three layers on a
// light canvas, a little relief.
StyleSettings impressionist() {
    StyleSettings s = painting();
    s.strokes = 2500;
    s.brush = BrushShape::round_bristle;
    s.stroke_pixels = 24.0f;
    s.layers = 3;
    s.layer_size = 0.5f;
    s.layer_threshold = 40.0f;
    s.stroke_length = 48.0f;
    s.curvature = 1.0f;
    s.hue_jitter = 0.03f;
    s.value_jitter = 0.08f;
    s.background = rgb(0xf2, 0xea, 0xd8);
    s.canvas = CanvasKind::canvas;
    s.relief = 0.25f;
    return s;
}

// Long, straighter strokes of a flat brush (curvature .25), opacity from .85,
// thicker paint, on a dark toned ground.
StyleSettings expressionist() {
    StyleSettings s = painting();
    s.strokes = 2500;
    s.brush = BrushShape::flat_bristle;
    s.stroke_pixels = 28.0f;
    s.layers = 3;
    s.layer_size = 0.5f;
    s.layer_threshold = 40.0f;
    s.stroke_length = 64.0f;
    s.curvature = 0.25f;
    s.jitter = 0.1f;
    s.hue_jitter = 0.01f;
    s.saturation_jitter = 0.03f;
    s.value_jitter = 0.05f;
    s.opacity_min = 0.85f;
    s.opacity_max = 1.0f;
    s.background = rgb(0x3a, 0x30, 0x28);
    s.canvas = CanvasKind::canvas;
    s.relief = 0.3f;
    return s;
}

// Small dots side by side, their hues spread round the colour of the form
// beneath, two layers, on paper.
StyleSettings pointillist() {
    StyleSettings s = painting();
    s.orient = false;
    s.strokes = 14000;
    s.brush = BrushShape::dot;
    s.stroke_pixels = 7.0f;
    s.growth = 0.3f;
    s.layers = 2;
    s.layer_size = 0.6f;
    s.layer_threshold = 40.0f;
    s.stroke_length = 0.0f;
    s.hue_jitter = 0.13f;
    s.saturation_jitter = 0.1f;
    s.value_jitter = 0.06f;
    s.background = rgb(0xf4, 0xf0, 0xe6);
    s.canvas = CanvasKind::paper;
    return s;
}

// The published Colorist Wash: transparent strokes (opacity .35 to .55) of a
// round brush over a wash that lets the paper through a little, flat.
StyleSettings watercolour_wash() {
    StyleSettings s = painting();
    s.strokes = 2000;
    s.brush = BrushShape::round_bristle;
    s.stroke_pixels = 28.0f;
    s.layers = 2;
    s.layer_size = 0.5f;
    s.layer_threshold = 60.0f;
    s.stroke_length = 40.0f;
    s.curvature = 1.0f;
    s.hue_jitter = 0.02f;
    s.saturation_jitter = 0.05f;
    s.value_jitter = 0.04f;
    s.opacity_min = 0.35f;
    s.opacity_max = 0.55f;
    s.background = rgb(0xfa, 0xf7, 0xf0);
    s.canvas = CanvasKind::paper;
    s.underpainting = 0.9f;
    return s;
}

// Small strokes in four layers with a low threshold, so that edges, thin
// lines and texture get strokes of their own.
StyleSettings detailed() {
    StyleSettings s = painting();
    s.strokes = 8000;
    s.brush = BrushShape::flat_bristle;
    s.stroke_pixels = 12.0f;
    s.layers = 4;
    s.layer_size = 0.5f;
    s.layer_threshold = 15.0f;
    s.stroke_length = 32.0f;
    s.curvature = 1.0f;
    s.value_jitter = 0.03f;
    s.background = rgb(0xf2, 0xea, 0xd8);
    s.canvas = CanvasKind::canvas;
    s.relief = 0.15f;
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
