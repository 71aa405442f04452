/*
 * Prepares the picture that strokes are painted on, in two steps working on the same RGBA bytes.
 * make_canvas_picture sizes and fills the colour and relief buffers; lay_underpainting then blends
 * a reference's colours into the colour buffer, so it has to run second and with the same width
 * and height. Both share out whole rows, and no pixel depends on another.
 */
#include "painterly/canvas_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/layer_reference.h"

void make_canvas_picture(const std::array<float, 3>& background, const uint8_t* grain, int grain_width,
                         int grain_height, int width, int height, std::vector<uint8_t>& colour,
                         std::vector<uint8_t>& relief_height) {
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0, h = height > 0 ? static_cast<size_t>(height) : 0;
    colour.resize(4 * w * h);
    relief_height.resize(4 * w * h);
    float base[3];
    for (int k = 0; k < 3; ++k) base[k] = 255.0f * std::min(1.0f, std::max(0.0f, background[k]));
    // Without a usable grain g stays 128, which makes shade exactly 1 and leaves the background as
    // it is.
    const bool tiled = grain && grain_width > 0 && grain_height > 0;
    parallel_for(h, 16, [&](size_t begin, size_t end) {
        for (size_t y = begin; y < end; ++y)
            for (size_t x = 0; x < w; ++x) {
                const int g = tiled ? grain[(y % grain_height) * static_cast<size_t>(grain_width) + x % grain_width]
                                    : 128;
                const float shade = 1.0f + grain_contrast * (g - 128) / 128.0f;
                uint8_t* c = colour.data() + 4 * (y * w + x);
                uint8_t* r = relief_height.data() + 4 * (y * w + x);
                for (int k = 0; k < 3; ++k) {
                    // Only the top needs a limit: shade runs from 0.88 (g = 0) to about 1.12 (g =
                    // 255), so a bright base can pass 255 but never fall below 0.
                    c[k] = static_cast<uint8_t>(std::lround(std::min(255.0f, base[k] * shade)));
                    r[k] = static_cast<uint8_t>(tiled ? g / 4 : 0);
                }
                c[3] = 255;
                r[3] = 255;
            }
    });
}

void lay_underpainting(const LayerReference& reference, float opacity, int width, int height,
                       std::vector<uint8_t>& colour) {
    // Written as a negation so that a NaN opacity also returns here.
    if (!(opacity > 0.0f) || width <= 0 || height <= 0) return;
    parallel_for(static_cast<size_t>(height), 16, [&](size_t begin, size_t end) {
        for (size_t y = begin; y < end; ++y)
            for (int x = 0; x < width; ++x) {
                const double wx = x + 0.5, wy = y + 0.5;
                const float c = reference_coverage_between(reference, wx, wy);
                const float t = std::min(1.0f, std::max(0.0f, (c - 0.3f) / 0.4f));
                // The smoothstep curve: coverage 0.5 gives t = 0.5 and half of opacity, with no
                // visible kink at either end.
                const float a = opacity * t * t * (3.0f - 2.0f * t);
                if (!(a > 0.0f)) continue;
                float rgb[3];
                reference_colour(reference, wx, wy, rgb);
                uint8_t* o = colour.data() + 4 * (y * static_cast<size_t>(width) + x);
                for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::lround(a * rgb[k] + (1.0f - a) * o[k]));
            }
    });
}
