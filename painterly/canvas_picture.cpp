#include "painterly/canvas_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"

void make_canvas_picture(const std::array<float, 3>& background, const uint8_t* texture, int texture_width,
                         int texture_height, int width, int height, std::vector<uint8_t>& out) {
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0, h = height > 0 ? static_cast<size_t>(height) : 0;
    out.resize(4 * w * h);
    float base[3];
    for (int k = 0; k < 3; ++k) base[k] = 255.0f * std::min(1.0f, std::max(0.0f, background[k]));
    const bool tiled = texture && texture_width > 0 && texture_height > 0;
    parallel_for(h, 16, [&](size_t begin, size_t end) {
        for (size_t y = begin; y < end; ++y)
            for (size_t x = 0; x < w; ++x) {
                uint8_t* o = out.data() + 4 * (y * w + x);
                const uint8_t* t =
                    tiled ? texture + 4 * ((y % texture_height) * static_cast<size_t>(texture_width) + x % texture_width)
                          : nullptr;
                for (int k = 0; k < 3; ++k)
                    o[k] = static_cast<uint8_t>(std::lround(tiled ? base[k] * t[k] / 255.0f : base[k]));
                o[3] = 255;
            }
    });
}
