/*
 * Decides how strongly each stroke of a layer is painted, from how far the canvas is from the
 * layer's reference. make_layer_error turns the per-pixel difference into a summed-area table,
 * mean_layer_error reads the mean over any square from four of its entries, and error_strength
 * maps that mean to 0..1. select_layer_strokes chains the last two for each stroke and passes the
 * strengths to build_layer_quads. The table must be rebuilt whenever the canvas or the reference
 * changes.
 */
#include "painterly/layer_error.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/gaussian_blur.h"
#include "painterly/stroke_quads.h"

void make_layer_error(const LayerReference& reference, const uint8_t* canvas, int window_width, int window_height,
                      LayerError& error) {
    const size_t n = static_cast<size_t>(window_width) * static_cast<size_t>(window_height);
    std::vector<float> colour(3 * n);
    parallel_for(n, 16384, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            for (int k = 0; k < 3; ++k) colour[3 * i + k] = canvas[4 * i + k];
    });
    std::vector<float> reduced;
    // The block size has to be the reference's own, or index i would mean different places in the
    // two pictures.
    if (reference.scale > 1)
        downsample_blocks(colour.data(), window_width, window_height, 3, reference.scale, reduced);
    else
        reduced.swap(colour);
    const int w = reference.width, h = reference.height;
    assert(reduced.size() == 3 * static_cast<size_t>(w) * h);
    gaussian_blur(reduced, w, h, 3, reference.sigma / reference.scale);

    error.scale = reference.scale;
    error.width = w;
    error.height = h;
    // One extra row and column of zeros lets squares touching the left or bottom border be read
    // without a special case.
    const size_t row = static_cast<size_t>(w) + 1;
    error.table.assign(row * (static_cast<size_t>(h) + 1), 0.0);
    for (int y = 0; y < h; ++y) {
        double run = 0.0;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (reference.coverage[i] >= 128) {
                const float* a = reduced.data() + 3 * i;
                const uint8_t* b = reference.colour.data() + 3 * i;
                const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
                run += std::sqrt(dr * dr + dg * dg + db * db);
            }
            // The row so far plus everything below it. Each row needs the finished one beneath, so
            // this loop is not shared out.
            error.table[(y + 1) * row + x + 1] = error.table[y * row + x + 1] + run;
        }
    }
}

float mean_layer_error(const LayerError& error, double x, double y, double radius) {
    const double s = error.scale;
    // Takes every reference pixel the square touches: x = 10, radius = 4, s = 4 gives x0 = 1 and
    // x1 = 4 (exclusive), pixels 1 to 3.
    const int x0 = std::max(0, static_cast<int>(std::floor((x - radius) / s)));
    const int y0 = std::max(0, static_cast<int>(std::floor((y - radius) / s)));
    const int x1 = std::min(error.width, static_cast<int>(std::floor((x + radius) / s)) + 1);
    const int y1 = std::min(error.height, static_cast<int>(std::floor((y + radius) / s)) + 1);
    if (x1 <= x0 || y1 <= y0) return 0.0f;
    const size_t row = static_cast<size_t>(error.width) + 1;
    const double* t = error.table.data();
    const double sum = t[y1 * row + x1] - t[y0 * row + x1] - t[y1 * row + x0] + t[y0 * row + x0];
    // Divides by all pixels in the clipped square; those with low coverage added 0, so they pull
    // the mean down at the model's outline.
    return static_cast<float>(sum / (static_cast<double>(x1 - x0) * (y1 - y0)));
}

float error_strength(float difference, float threshold) {
    // For threshold 20 the band is 10, so a difference of 25 gives 0.5. The floor of 4 also keeps
    // the division defined at threshold 0.
    const float band = std::max(4.0f, 0.5f * threshold);
    return std::min(1.0f, std::max(0.0f, (difference - threshold) / band));
}

size_t select_layer_strokes(const PlannedLayer& layer, const LayerError& error, float threshold,
                            const ProjectionState& projection, std::vector<StrokeVertex>& out) {
    std::vector<float> strength(layer.strokes.size());
    parallel_for(layer.strokes.size(), 1024, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const LayerStroke& s = layer.strokes[k];
            // Entry k belongs to stroke k, so the threads write separate entries and the layer's
            // order is kept.
            strength[k] = error_strength(mean_layer_error(error, s.x, s.y, 0.5 * s.length), threshold);
        }
    });
    return build_layer_quads(layer, projection, strength.data(), out);
}
