// The movie's frame layout and the pure operations on it.  A frame is a
// bottom-up image (the first row in memory is the picture's bottom row) of
// width x height pixels of b bits; every row takes ((width * b + 31) / 32) * 4
// bytes, the pixels followed by 0-3 filler bytes up to a multiple of 4.
// 24-bit pixels are stored blue, green, red.  No GL here.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of one row, in 64 bits so that no width overflows; 0 for a
// non-positive width or depth.
int64_t frame_row_bytes(int32_t width, int32_t bits_per_pixel);

// Bytes of a whole frame (row bytes x height); 0 when any size is not
// positive.  Never wraps: a product beyond 63 bits gives INT64_MAX.
int64_t frame_bytes(int32_t width, int32_t height, int32_t bits_per_pixel);

// Turns a read-back of red-green-blue rows into blue-green-red rows in place:
// swaps the first and third byte of the `width` pixels of each of the
// `height` rows of frame_row_bytes(width, 24) bytes; filler bytes are left
// as they are.
void swap_red_blue(uint8_t* frame, int32_t width, int32_t height);

// Copies `source` (source_width x source_height) into `target`
// (target_width x target_height, both in the layout above with the same
// whole-byte depth bits_per_pixel), centred: the middle of the source lands on
// the middle of the target, what overhangs is cropped and what is uncovered
// is zero (black).  `target` must hold frame_bytes(target_width,
// target_height, bits_per_pixel) bytes; its filler bytes are zeroed.
void fit_frame(const uint8_t* source, int32_t source_width, int32_t source_height, uint8_t* target,
               int32_t target_width, int32_t target_height, int32_t bits_per_pixel);

// Copies a 24-bit frame in the layout above (width x height) into `target`
// as packed blue-green-red rows, top row first, of even_up(width) x
// even_up(height) pixels: an odd last column or row is repeated, so that an
// encoder working on 2 x 2 blocks sees no edge.  `target` must hold
// 3 * even_up(width) * even_up(height) bytes.
int32_t even_up(int32_t size);
void to_even_top_down(const uint8_t* frame, int32_t width, int32_t height, uint8_t* target);
