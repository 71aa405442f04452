// Five-point smoothing of the colour picture: the centre counts twice, the
// four direct neighbours once, the diagonals not at all, and the sum of six
// is divided with truncation.  Border pixels have no full neighbourhood and
// are copied unchanged.
#include "painterly/smoothing.h"

#include <cassert>
#include <cstddef>

#include "painterly/frame_images.h"

void smooth_color_image(FrameImages& images) {
    const int w = images.width;
    const int h = images.height;
    assert(w >= 0 && h >= 0 && images.color_image.size() == 4 * static_cast<size_t>(w) * static_cast<size_t>(h));
    const std::vector<uint8_t>& src = images.color_image;
    // Starting from a copy gives the borders; the interior is overwritten.
    images.smoothed_image = src;
    uint8_t* dst = images.smoothed_image.data();
    const size_t row_bytes = 4 * static_cast<size_t>(w);
    for (int y = 1; y < h - 1; ++y) {
        const uint8_t* row = src.data() + y * row_bytes;
        const uint8_t* below = row - row_bytes;
        const uint8_t* above = row + row_bytes;
        uint8_t* out = dst + y * row_bytes;
        for (size_t b = 4; b + 4 < row_bytes; ++b) {
            const int sum = 2 * row[b] + row[b - 4] + row[b + 4] + below[b] + above[b];
            out[b] = static_cast<uint8_t>(sum / 6);
        }
    }
}
