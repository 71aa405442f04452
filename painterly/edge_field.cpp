// Luminance, backward-difference gradients and the thresholded edge mask of
// the smoothed picture, read by the stroke orientation.
#include "painterly/edge_field.h"

#include <cassert>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/frame_images.h"

void build_edge_field(FrameImages& images, float threshold) {
    const int w = images.width;
    const int h = images.height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    assert(w >= 0 && h >= 0 && images.smoothed_image.size() == 4 * n);
    const uint8_t* rgba = images.smoothed_image.data();

    images.luminance.resize(n);
    float* lum = images.luminance.data();
    parallel_for(n, 32768, [rgba, lum](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const uint8_t* p = rgba + 4 * i;
            // NTSC weights rounded to two decimals, summed G, R, B in double.
            lum[i] = static_cast<float>(0.59 * p[1] + 0.30 * p[0] + 0.11 * p[2]);
        }
    });

    images.gradient_x.resize(n);
    images.gradient_y.resize(n);
    images.edge_mask.resize(n);
    float* gx = images.gradient_x.data();
    float* gy = images.gradient_y.data();
    uint8_t* mask = images.edge_mask.data();
    // Rows read only the finished luminance, so they are shared out too.
    const size_t min_rows = 32768 / std::max(w, 1) + 1;
    parallel_for(static_cast<size_t>(h), min_rows, [=](size_t row_begin, size_t row_end) {
        for (int y = static_cast<int>(row_begin); y < static_cast<int>(row_end); ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const size_t i = row + x;
                const float dx = x > 0 ? lum[i] - lum[i - 1] : 0.0f;
                const float dy = y > 0 ? lum[i] - lum[i - w] : 0.0f;
                gx[i] = dx;
                gy[i] = dy;
                // The squares, their sum and the root each rounded to float.
                const float dx2 = dx * dx;
                const float dy2 = dy * dy;
                const float sum = dx2 + dy2;
                mask[i] = std::sqrt(sum) > threshold ? 1 : 0;
            }
        }
    });
}
