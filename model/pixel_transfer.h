// Pixel transfers between GL and our buffers, in the buffer's own row layout
// whatever pixel-store state the context holds.  That state is not ours to
// assume: the image library's OpenGL set-up (ilutRenderer) leaves both row
// alignments at 1, and a read-back of 3-byte pixels taken with it comes
// tightly packed instead of padded, shearing every row after the first.
#pragma once

#include <cstdint>
#include <vector>

// Saves the client pixel-store state, then sets packing (glReadPixels,
// glGetTexImage) and unpacking (glTexImage2D, glDrawPixels) alike: rows start
// on multiples of `row_alignment` bytes (1, 2, 4 or 8), rows as long as the
// transfer's width, nothing skipped, no byte swapping, bits from the most
// significant.  Pair every call with end_pixel_transfer on the same context.
void begin_pixel_transfer(int row_alignment);

// Restores the pixel-store state that the matching begin_pixel_transfer saved.
void end_pixel_transfer();

// GL: the back buffer's width x height pixels from (0, 0) -- the drawing
// area -- as 8-bit red, green, blue (blue, green, red when `blue_first`),
// bottom row first, each row padded to a multiple of `row_alignment` bytes
// (1, 2, 4 or 8) whose filler bytes are 0 in a new buffer and otherwise
// left as they were.  rgb is resized to fit.  The pixel-store state is set
// for this read and put back afterwards.
void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb, bool blue_first = false);

// Reads the width x height RGBA pixels whose lower left corner is window
// (x, y) from the back buffer into `out` (4 bytes a pixel, bottom row first,
// resized to fit); nothing for an empty area.
void read_back_rgba(int x, int y, int width, int height, std::vector<uint8_t>& out);

// Writes width x height RGBA pixels (bottom row first) into the current draw
// buffer with their lower left corner at window (x, y), replacing what is
// there -- nothing of the fragment pipeline (texturing, blending, depth
// test, fog ...), pixel zoom 1, no unpack buffer; drawn in bands of rows --
// and leaves the GL state as it found it.
void write_rgba_pixels(int x, int y, int width, int height, const uint8_t* rgba);
