#include "brushes/canvas_images.h"

#include <cmath>

#include "brushes/texture_noise.h"

// Both grounds are sums of periodic terms whose periods divide the image's
// side, so the picture tiles.

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int side = canvas_image_side;

// Plain weave: threads every `pitch` texels each way, passing over and
// under each other in a checkerboard; each thread a rounded ridge whose
// thickness varies from thread to thread, with a fine grain of fibres on top.
// -1 .. 1 around the mean.
double woven(int x, int y) {
    constexpr int pitch = 8;  // divides the side: 32 threads each way
    constexpr int threads = side / pitch;
    const int column = x / pitch, row = y / pitch;
    const double across_warp = ((x % pitch) + 0.5) / pitch;  // 0 .. 1 across a vertical thread
    const double across_weft = ((y % pitch) + 0.5) / pitch;
    // Which thread is on top at this crossing.
    const bool warp_over = ((column + row) & 1) == 0;
    const double warp_thickness = 0.75 + 0.5 * unit_hash(701, column % threads, 0);
    const double weft_thickness = 0.75 + 0.5 * unit_hash(702, row % threads, 0);
    // A thread's ridge across it, and the dip where it passes under the other.
    const double warp = std::sin(pi * across_warp) * warp_thickness;
    const double weft = std::sin(pi * across_weft) * weft_thickness;
    const double along_warp = std::sin(pi * across_weft);  // rises to the crossing's middle
    const double along_weft = std::sin(pi * across_warp);
    const double top = warp_over ? warp * (0.6 + 0.4 * along_warp) : weft * (0.6 + 0.4 * along_weft);
    const double fibres = tiled_noise(703, x * 0.5, y * 0.5, side / 2, side / 2) - 0.5;
    return 1.2 * (top - 0.55) + 0.5 * fibres;
}

// Paper: grain in three octaves of noise, with slightly stronger fibres
// running one way.  -1 .. 1 around the mean.
double paper(int x, int y) {
    const double coarse = tiled_noise(801, x / 32.0, y / 32.0, side / 32, side / 32) - 0.5;
    const double medium = tiled_noise(802, x / 8.0, y / 8.0, side / 8, side / 8) - 0.5;
    const double fine = tiled_noise(803, x / 2.0, y / 2.0, side / 2, side / 2) - 0.5;
    const double fibres = tiled_noise(804, x / 16.0, y / 2.0, side / 16, side / 2) - 0.5;
    return 0.5 * coarse + 0.7 * medium + 0.9 * fine + 0.5 * fibres;
}

}  // namespace

GreyImage make_canvas_image(CanvasKind kind) {
    GreyImage image;
    double (*height_at)(int, int) = nullptr;
    double amplitude = 0.0;  // grey levels for a term of 1
    switch (kind) {
    case CanvasKind::canvas:
        height_at = woven;
        amplitude = 34.0;
        break;
    case CanvasKind::paper:
        height_at = paper;
        amplitude = 26.0;
        break;
    case CanvasKind::none:
        return image;
    }
    image.width = image.height = side;
    image.grey.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double g = 128.0 + amplitude * height_at(x, y);
            g = g < 64.0 ? 64.0 : g > 192.0 ? 192.0 : g;
            image.grey[static_cast<size_t>(y) * side + x] = static_cast<uint8_t>(std::lround(g));
        }
    }
    return image;
}
