// One frame as a PNG file: the image library encodes it in memory, and the
// bytes are written here, so that a full disk or a vanished folder is seen
// (the library's own file saving reports success on a device that refuses
// every byte).  Needs the image library initialised; no GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels of red, green, blue bytes, bottom row first
// with no gap between rows (index 3 * (y * width + x)), as the PNG file at
// path, replacing any file there.  false, with one phrase in `error` (the
// system's reason when the disk refused), when it cannot be encoded,
// created or written whole; a file that was created is then removed rather
// than left cut short (a regular file; a device or pipe is left alone).
bool write_png_frame(const std::string& path, int width, int height, const uint8_t* rgb, std::string& error);

// Reads the PNG file at path into `rgb` in the same layout (bottom row
// first, 3 bytes a pixel, no gaps) with its size; false, `rgb` empty, when it
// cannot be read or decoded.  For the checks of written frames.
bool read_png_frame(const std::string& path, int* width, int* height, std::vector<uint8_t>& rgb);
