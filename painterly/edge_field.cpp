// Luminance, backward-difference gradients and the thresholded edge mask of
// the smoothed picture, read by the stroke orientation.
#include <cstddef>
#include <cmath>

#include "painterly/frame_images.h"

void build_edge_field(FrameImages& images, float threshold) {
    const int w = images.width;
    const int h = images.height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint8_t* rgba = images.smoothed_image.data();

    images.luminance.assign(n, 0.0f);
    float* lum = images.luminance.data();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = rgba + 4 * i;
        // NTSC weights rounded to two decimals, summed G, R, B in double.
        lum[i] = static_cast<float>(0.59 * p[1] + 0.30 * p[0] + 0.11 * p[2]);
    }

    images.gradient_x.assign(n, 0.0f);
    images.gradient_y.assign(n, 0.0f);
    float* gx = images.gradient_x.data();
    float* gy = images.gradient_y.data();
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (int x = 1; x < w; ++x) gx[row + x] = lum[row + x] - lum[row + x - 1];
        if (y > 0)
            for (int x = 0; x < w; ++x) gy[row + x] = lum[row + x] - lum[row - w + x];
    }

    images.edge_mask.assign(n, 0);
    uint8_t* mask = images.edge_mask.data();
    for (size_t i = 0; i < n; ++i) {
        const float gx2 = gx[i] * gx[i];
        const float gy2 = gy[i] * gy[i];
        const float sum = gx2 + gy2;
        const float magnitude = std::sqrt(sum);
        mask[i] = magnitude > threshold ? 1 : 0;
    }
}
