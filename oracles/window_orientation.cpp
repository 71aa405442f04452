/*
 * Adds up weighted gradient angles over the edge pixels of a square window, then hands both sums
 * to mean_angle_plus_90 for the stroke's angle.
 */
#include "oracles/window_orientation.h"

#include <cstddef>

#include "painterly/stroke_orientation.h"

float stroke_angle_at(int x, int y, const float* gradient_x, const float* gradient_y, const uint8_t* edge_mask,
                      int width, int height) {
    const int r = orientation_radius(width);
    float angle_sum = 0.0f;
    float weight_sum = 0.0f;
    // Both loops leave out the far side: r = 3 covers offsets -3 to 2, six pixels each way.
    for (int v = y - r; v < y + r; ++v) {
        for (int u = x - r; u < x + r; ++u) {
            if (v < 0 || v >= height || u < 0 || u >= width) continue;
            const size_t i = static_cast<size_t>(v) * width + u;
            if (edge_mask[i] == 0) continue;
            const float w = window_weight(u - x, v - y);
            const float a = gradient_angle(gradient_x[i], gradient_y[i]);
            add_angle_term(angle_sum, weight_sum, a, w);
        }
    }
    return mean_angle_plus_90(angle_sum, weight_sum);
}
