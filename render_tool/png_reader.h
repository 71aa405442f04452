// Frame files read back for a join: a PNG image's size from its header, and
// its pixels in the movie's frame layout (movie/frame_layout.h).  Any PNG of
// 8-bit samples is read (grey or palette ones as the colours they show, an
// alpha channel left out); anything else is refused with one phrase.  No GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The width and height the PNG file at `path` states.  false, with the
// phrase in `why`, when it cannot be read or is no 8-bit PNG image.
bool png_frame_size(const std::string& path, int& width, int& height, std::string& why);

// Decodes the PNG file at `path`, which must be width x height pixels, into
// `frame`: bottom row first, blue, green, red, each row padded to 4 bytes
// with zeros.  false, with the phrase in `why`, when it cannot.
bool read_png_frame(const std::string& path, int width, int height, std::vector<uint8_t>& frame, std::string& why);
