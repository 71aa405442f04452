/*
 * Paints a style's plan onto its canvas layer by layer, then lights the result if the plan asks
 * for relief. The layers must go in order, because a selective layer's quads are chosen by
 * comparing its reference with the picture the earlier layers left. The quads drawn are remembered
 * per layer, so that the relief pass can repeat the same strokes in white into a separate height
 * picture, which light_relief applies to the finished painting.
 */
#include "cpu_paint/style_painter.h"

#include <algorithm>
#include <cmath>

#include "painterly/paint_relief.h"

namespace {

uint8_t clear_byte(float c) {
    const float clamped = c < 0.0f ? 0.0f : c > 1.0f ? 1.0f : c;
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

// Makes `picture` width x height from `rgba` when it holds that many
// pixels, else every pixel `fill` with alpha 255.
void start_picture(const std::vector<uint8_t>& rgba, const uint8_t fill[3], int width, int height,
                   StrokePicture& picture) {
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.depth.clear();
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // The byte count alone decides: an empty or differently sized canvas falls through to the
    // plain fill.
    if (rgba.size() == 4 * pixels) {
        picture.rgba.assign(rgba.begin(), rgba.end());
        return;
    }
    picture.rgba.resize(4 * pixels);
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = &picture.rgba[4 * i];
        p[0] = fill[0];
        p[1] = fill[1];
        p[2] = fill[2];
        p[3] = 255;
    }
}

}  // namespace

void start_style_canvas(const PaintPlan& plan, int width, int height, StrokePicture& picture) {
    const uint8_t fill[3] = {clear_byte(plan.background[0]), clear_byte(plan.background[1]),
                             clear_byte(plan.background[2])};
    start_picture(plan.canvas, fill, width, height, picture);
}

int paint_style_plan(const PaintPlan& plan, const double projection[16], const int viewport[4],
                     const BrushTables* brush, const PaintSettings& settings, StylePaintWork& work,
                     StrokePicture& picture) {
    const int width = std::max(viewport[2], 0), height = std::max(viewport[3], 0);
    start_style_canvas(plan, width, height, picture);
    PaintSettings flat = settings;
    flat.depth_test = false;
    flat.keep_depth = false;
    flat.white_strokes = false;

    // Each layer's quads as drawn: its own, or those its error chose.
    std::vector<const std::vector<StrokeVertex>*> drawn(plan.layers.size(), nullptr);
    // Sized before the loop because drawn keeps pointers to these vectors, which growing the outer
    // vector later could leave dangling.
    work.chosen.resize(plan.layers.size());
    size_t strokes = 0;
    for (size_t k = 0; k < plan.layers.size(); ++k) {
        const PlannedLayer& layer = plan.layers[k];
        if (!layer.selective) {
            drawn[k] = &layer.vertices;
            strokes += layer.strokes.size();
        } else {
            // Reads the picture as painted so far, so this must stay ahead of the layer's own
            // painting below.
            make_layer_error(layer.reference, picture.rgba.data(), width, height, work.error);
            strokes += select_layer_strokes(layer, work.error, plan.layer_threshold, plan.projection, work.chosen[k]);
            drawn[k] = &work.chosen[k];
        }
        paint_stroke_batch(drawn[k]->data(), drawn[k]->size(), projection, viewport, brush, flat, work.strokes,
                           picture);
    }
    if (plan.relief > 0.0f && width > 0 && height > 0) {
        const uint8_t black[3] = {0, 0, 0};
        start_picture(plan.canvas_height, black, width, height, work.height);
        PaintSettings white = flat;
        white.white_strokes = true;
        // Repeats the layers in their painted order, so that later strokes cover earlier ones in
        // the height as they do in the colour.
        for (const std::vector<StrokeVertex>* layer : drawn)
            paint_stroke_batch(layer->data(), layer->size(), projection, viewport, brush, white, work.strokes,
                               work.height);
        light_relief(picture.rgba.data(), work.height.rgba.data(), width, height, plan.relief);
    }
    return static_cast<int>(strokes);
}
