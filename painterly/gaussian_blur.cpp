/*
 * Blurs interleaved float pictures in place by running three box blurs, each a pass along the rows
 * followed by one down the columns. gaussian_box_widths picks the three widths from sigma, and
 * every pass keeps a running sum, so a pixel costs one addition and one subtraction per channel
 * whatever the width. Each pass reads from a private copy, because its output overwrites its
 * input.
 */
#include "painterly/gaussian_blur.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"

void gaussian_box_widths(float sigma, int widths[3]) {
    const double s2 = static_cast<double>(sigma) * sigma;
    const int n = 3;
    // Traced for sigma = 2: sqrt(17) floors to 4, made odd gives 3, so upper is 5. Widths must be
    // odd for a box to have a centre pixel and not shift the picture.
    int lower = static_cast<int>(std::floor(std::sqrt(12.0 * s2 / n + 1.0)));
    if (lower % 2 == 0) --lower;
    if (lower < 1) lower = 1;
    const int upper = lower + 2;
    // How many of the three take the lower width, so that the variances add
    // up to sigma^2 as nearly as whole widths allow.
    const double m = (12.0 * s2 - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    // For sigma = 2, m is -24 / -16 = 1.5, rounded to 2, giving widths 3, 3, 5.
    const int lower_count = static_cast<int>(std::lround(m));
    for (int k = 0; k < n; ++k) widths[k] = k < lower_count ? lower : upper;
}

namespace {

// One box pass along each row: all channels of a row together, zero outside.
void box_rows(float* data, size_t width, size_t height, size_t channels, int radius) {
    // The divisor stays the full width even where the box hangs over the border; that is what
    // makes outside pixels count as 0.
    const double scale = 1.0 / (2 * radius + 1);
    const size_t r = static_cast<size_t>(radius);
    parallel_for(height, 8, [&](size_t begin, size_t end) {
        std::vector<float> line(width * channels);
        std::vector<double> sum(channels);
        for (size_t y = begin; y < end; ++y) {
            float* row = data + y * width * channels;
            // The old values are needed again r pixels later, when they leave the sum, but row has
            // been overwritten by then.
            std::copy(row, row + width * channels, line.begin());
            std::fill(sum.begin(), sum.end(), 0.0);
            // Preloads pixels 0 to r - 1; the loop below adds pixel r before writing pixel 0. The
            // minimum covers rows shorter than the radius.
            for (size_t i = 0; i < std::min(r, width); ++i)
                for (size_t k = 0; k < channels; ++k) sum[k] += line[i * channels + k];
            for (size_t i = 0; i < width; ++i) {
                for (size_t k = 0; k < channels; ++k) {
                    if (i + r < width) sum[k] += line[(i + r) * channels + k];
                    row[i * channels + k] = static_cast<float>(sum[k] * scale);
                    // Dropped only after writing, so the box at i spans i - r to i + r inclusive.
                    if (i >= r) sum[k] -= line[(i - r) * channels + k];
                }
            }
        }
    });
}

// The same down each column, a band of columns at a time, rows in memory
// order: a running sum per column and channel.
void box_columns(float* data, size_t width, size_t height, size_t channels, int radius) {
    const double scale = 1.0 / (2 * radius + 1);
    const size_t r = static_cast<size_t>(radius);
    const size_t row_floats = width * channels;
    // Shared out by floats, not pixels: a band may begin in the middle of a pixel, since each
    // float column is summed on its own.
    parallel_for(row_floats, 256, [&](size_t begin, size_t end) {
        const size_t band = end - begin;
        std::vector<float> column(height * band);
        std::vector<double> sum(band, 0.0);
        for (size_t y = 0; y < height; ++y)
            std::copy(data + y * row_floats + begin, data + y * row_floats + end, column.begin() + y * band);
        for (size_t y = 0; y < std::min(r, height); ++y)
            for (size_t j = 0; j < band; ++j) sum[j] += column[y * band + j];
        for (size_t y = 0; y < height; ++y) {
            float* out = data + y * row_floats + begin;
            // Null once the row entering the box lies past the last one; likewise gone while the
            // row leaving it would lie before the first.
            const float* in = y + r < height ? column.data() + (y + r) * band : nullptr;
            const float* gone = y >= r ? column.data() + (y - r) * band : nullptr;
            for (size_t j = 0; j < band; ++j) {
                if (in) sum[j] += in[j];
                out[j] = static_cast<float>(sum[j] * scale);
                if (gone) sum[j] -= gone[j];
            }
        }
    });
}

}  // namespace

void gaussian_blur(std::vector<float>& image, int width, int height, int channels, float sigma) {
    if (!(sigma >= 0.5f) || width <= 0 || height <= 0 || channels <= 0) return;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height), c = static_cast<size_t>(channels);
    assert(image.size() == w * h * c);
    int widths[3];
    gaussian_box_widths(sigma, widths);
    for (const int box : widths) {
        const int radius = box / 2;
        // A box of width 1 changes nothing; sigma = 0.5 gives widths 1, 1, 3.
        if (radius == 0) continue;
        box_rows(image.data(), w, h, c, radius);
        box_columns(image.data(), w, h, c, radius);
    }
}
