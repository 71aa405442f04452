// A painting style: every setting of the panel's "Style" section, with the
// stroke controls of the panel's own rows that a style sets too.  Plain data,
// no GL.  Each field names, in its comment, its style-file key (also the
// brushlume-render option, with "--" in front), its panel label and its range.
// The defaults are the "Specification" style: the program's own picture,
// byte for byte.
#pragma once

#include <array>

// The brush a style paints with: the image named in "Brush Image Filename: ",
// or one of the generated brush library's.
enum class BrushShape { image, round_bristle, flat_bristle, filbert, dry_brush, palette_knife, dot };

// What the stroke size counts in: a fraction of the model's extent ("Base
// Stroke Size", grown by brightness), or pixels of the picture.
enum class SizeUnit { model, pixels };

// What lies under the paint.
enum class CanvasKind { none, canvas, paper };

struct StyleSettings {
    // The panel's stroke rows.
    int strokes = 1250;          // strokes, "Num Strokes", 50..20000 (the coarsest layer's anchors)
    float stroke_size = 0.15f;   // stroke-size, "Base Stroke Size", 0..1 of the model's extent
    float growth = 0.5f;         // growth, "Stroke Growth", 0..2
    float jitter = 0.02f;        // jitter, "XY Jitter", 0..10 model units (x stroke size in pixels when size-unit is pixels)
    bool orient = false;         // orient, "Orient Along Edges"
    float threshold = 5.0f;      // threshold, "Gradient Threshold", 0..255

    // The "Style" section.
    BrushShape brush = BrushShape::image;   // brush, "Brush"
    SizeUnit size_unit = SizeUnit::model;   // size-unit, "Size Unit"
    float stroke_pixels = 24.0f;            // stroke-pixels, "Stroke Size (px)", 1..400: coarsest layer's side before growth
    int layers = 1;                         // layers, "Layers", 1..4, coarse to fine
    float layer_size = 0.5f;                // layer-size, "Layer Size", 0.1..0.9: a layer's stroke size over the one before
    float layer_threshold = 30.0f;          // layer-threshold, "Layer Threshold", 0..255: colour error that a finer layer paints over, and a long stroke stops at
    float stroke_length = 0.0f;             // stroke-length, "Stroke Length (px)", 0..400: longest curved stroke; 0 = dabs
    float curvature = 1.0f;                 // curvature, "Curvature", 0..1: 1 follows the edge field, 0 goes straight
    bool steady = false;                    // steady, "Steady Strokes": per-stroke random values from the seed, not rand; colours between pixels, smoothed directions, strokes fading at the silhouette, a fixed order
    int seed = 0;                           // seed, "Stroke Seed", 0..2147483647: the steady values' seed
    bool spread_by_area = false;            // spread-by-area, "Spread By Area": anchors by surface area on every mesh
    float hue_jitter = 0.0f;                // hue-jitter, "Hue Jitter", 0..1 of a full turn
    float saturation_jitter = 0.0f;         // saturation-jitter, "Saturation Jitter", 0..1
    float value_jitter = 0.0f;              // value-jitter, "Value Jitter", 0..1
    float opacity_min = 1.0f;               // opacity-min, "Opacity Min", 0..1
    float opacity_max = 1.0f;               // opacity-max, "Opacity Max", 0..1
    std::array<float, 3> background{0.0f, 0.0f, 0.0f};  // background, "Background", "#rrggbb" in files and options
    CanvasKind canvas = CanvasKind::none;   // canvas, "Canvas"
    float underpainting = 0.0f;             // underpainting, "Underpainting", 0..1: opacity of a wash of the coarsest layer's colours over the model, under the strokes
    float relief = 0.0f;                    // relief, "Relief", 0..1: paint height lit; 0 = flat
};
