#include "painterly/gaussian_blur.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"

void gaussian_box_widths(float sigma, int widths[3]) {
    const double s2 = static_cast<double>(sigma) * sigma;
    const int n = 3;
    int lower = static_cast<int>(std::floor(std::sqrt(12.0 * s2 / n + 1.0)));
    if (lower % 2 == 0) --lower;
    if (lower < 1) lower = 1;
    const int upper = lower + 2;
    // How many of the three take the lower width, so that the variances add
    // up to sigma^2 as nearly as whole widths allow.
    const double m = (12.0 * s2 - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int lower_count = static_cast<int>(std::lround(m));
    for (int k = 0; k < n; ++k) widths[k] = k < lower_count ? lower : upper;
}

namespace {

// One box pass along a line of `count` samples `stride` floats apart (one
// channel), zero outside; `line` is scratch of count floats.
void box_line(float* data, size_t count, size_t stride, int radius, std::vector<float>& line) {
    line.resize(count);
    for (size_t i = 0; i < count; ++i) line[i] = data[i * stride];
    const double scale = 1.0 / (2 * radius + 1);
    double sum = 0.0;
    const size_t r = static_cast<size_t>(radius);
    for (size_t i = 0; i < std::min(r, count); ++i) sum += line[i];
    for (size_t i = 0; i < count; ++i) {
        if (i + r < count) sum += line[i + r];
        data[i * stride] = static_cast<float>(sum * scale);
        if (i >= r) sum -= line[i - r];
    }
}

}  // namespace

void gaussian_blur(std::vector<float>& image, int width, int height, int channels, float sigma) {
    if (!(sigma >= 0.5f) || width <= 0 || height <= 0 || channels <= 0) return;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height), c = static_cast<size_t>(channels);
    assert(image.size() == w * h * c);
    int widths[3];
    gaussian_box_widths(sigma, widths);
    float* data = image.data();
    for (const int box : widths) {
        const int radius = box / 2;
        if (radius == 0) continue;
        parallel_for(h * c, 16, [&](size_t begin, size_t end) {
            std::vector<float> line;
            for (size_t k = begin; k < end; ++k) box_line(data + (k / c) * w * c + k % c, w, c, radius, line);
        });
        parallel_for(w * c, 16, [&](size_t begin, size_t end) {
            std::vector<float> line;
            for (size_t k = begin; k < end; ++k) box_line(data + k, h, w * c, radius, line);
        });
    }
}
