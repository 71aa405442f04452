#include "painterly/paint_relief.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"

namespace {

// Height units per pixel of slope at relief 1: a stroke's edge, which rises
// from 0 to 1 over two or three pixels, then faces some 70 degrees off the
// picture's plane.
constexpr float slope_at_full_relief = 2.5f;
constexpr float specular_share = 0.1f;
constexpr float shininess = 24.0f;

}  // namespace

void light_relief(uint8_t* colour, const uint8_t* height, int width, int rows, float relief) {
    if (!(relief > 0.0f) || width <= 0 || rows <= 0) return;
    const float k = slope_at_full_relief * relief / 255.0f;
    // The light from the upper left and in front; rows run bottom to top, so
    // up is +y.  The half vector toward a viewer straight in front.
    const float lx = -0.5f, ly = 0.5f, lz = 0.7071f;
    float hx = lx, hy = ly, hz = lz + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl;
    hy /= hl;
    hz /= hl;
    const float flat_specular = std::pow(hz, shininess);
    const auto h = [height, width, rows](int x, int y) {
        x = std::min(std::max(x, 0), width - 1);
        y = std::min(std::max(y, 0), rows - 1);
        return static_cast<float>(height[4 * (static_cast<size_t>(y) * width + x)]);
    };
    parallel_for(static_cast<size_t>(rows), 8, [&](size_t begin, size_t end) {
        for (size_t yy = begin; yy < end; ++yy) {
            const int y = static_cast<int>(yy);
            for (int x = 0; x < width; ++x) {
                const float dx = 0.5f * (h(x + 1, y) - h(x - 1, y)) * k;
                const float dy = 0.5f * (h(x, y + 1) - h(x, y - 1)) * k;
                if (dx == 0.0f && dy == 0.0f) continue;
                const float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
                const float nx = -dx / nl, ny = -dy / nl, nz = 1.0f / nl;
                const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz) / lz;
                const float specular =
                    specular_share * relief * (std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), shininess) - flat_specular);
                uint8_t* c = colour + 4 * (static_cast<size_t>(y) * width + x);
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = c[ch] * diffuse + 255.0f * specular;
                    c[ch] = static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
                }
            }
        }
    });
}
