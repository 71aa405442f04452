#include "movie/frame_layout.h"

#include <algorithm>
#include <cstring>

int64_t frame_row_bytes(int32_t width, int32_t bits_per_pixel) {
    if (width <= 0 || bits_per_pixel <= 0) return 0;
    return (int64_t{width} * bits_per_pixel + 31) / 32 * 4;
}

int64_t frame_bytes(int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (height <= 0) return 0;
    // A row of an extreme width and depth times a large height passes 63
    // bits; such a frame is reported as INT64_MAX bytes, which nothing accepts.
    int64_t row = frame_row_bytes(width, bits_per_pixel);
    if (row > INT64_MAX / height) return INT64_MAX;
    return row * height;
}

void swap_red_blue(uint8_t* frame, int32_t width, int32_t height) {
    const int64_t row_bytes = frame_row_bytes(width, 24);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = frame + y * row_bytes;
        for (int32_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    }
}

namespace {

// Where the run of `target` pixels [0, target) maps into a centred source of
// `source` pixels: first target pixel covered, first source pixel used, count.
struct Overlap {
    int64_t target_first;
    int64_t source_first;
    int64_t count;
};

Overlap centred_overlap(int64_t source, int64_t target) {
    // Source pixel s lands on target pixel s - shift; a positive shift crops.
    const int64_t shift = (source - target) / 2;
    const int64_t target_first = std::max<int64_t>(0, -shift);
    const int64_t target_end = std::min<int64_t>(target, source - shift);
    return {target_first, target_first + shift, std::max<int64_t>(0, target_end - target_first)};
}

}  // namespace

void fit_frame(const uint8_t* source, int32_t source_width, int32_t source_height, uint8_t* target,
               int32_t target_width, int32_t target_height, int32_t bits_per_pixel) {
    const int64_t pixel_bytes = bits_per_pixel / 8;
    const int64_t source_row = frame_row_bytes(source_width, bits_per_pixel);
    const int64_t target_row = frame_row_bytes(target_width, bits_per_pixel);
    std::memset(target, 0, static_cast<size_t>(frame_bytes(target_width, target_height, bits_per_pixel)));
    const Overlap cols = centred_overlap(std::max(source_width, 0), target_width);
    const Overlap rows = centred_overlap(std::max(source_height, 0), target_height);
    for (int64_t r = 0; r < rows.count; ++r) {
        const uint8_t* from = source + (rows.source_first + r) * source_row + cols.source_first * pixel_bytes;
        uint8_t* to = target + (rows.target_first + r) * target_row + cols.target_first * pixel_bytes;
        std::memcpy(to, from, static_cast<size_t>(cols.count * pixel_bytes));
    }
}

int32_t even_up(int32_t size) { return size + (size & 1); }

void to_even_top_down(const uint8_t* frame, int32_t width, int32_t height, uint8_t* target) {
    const int64_t source_row = frame_row_bytes(width, 24);
    const int32_t even_width = even_up(width), even_height = even_up(height);
    for (int32_t y = 0; y < even_height; ++y) {
        // Target row y (from the top) is source row height - 1 - y (from the
        // bottom); the extra row repeats the picture's bottom row.
        const int32_t from_bottom = std::max(0, height - 1 - y);
        const uint8_t* from = frame + from_bottom * source_row;
        uint8_t* to = target + int64_t{y} * 3 * even_width;
        std::memcpy(to, from, size_t(3) * size_t(width));
        if (even_width != width) std::memcpy(to + 3 * width, from + 3 * (width - 1), 3);
    }
}
