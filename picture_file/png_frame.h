// Frames and pictures as PNG files: the image library encodes it in memory, and the
// bytes are written here, so that a full disk or a vanished folder is seen
// (the library's own file saving reports success on a device that refuses
// every byte).  Needs the image library initialised; no GL.  A file-size
// limit must fail writes rather than end the process (base/signals.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels of red, green, blue bytes, bottom row first
// with no gap between rows (index 3 * (y * width + x)), as the PNG file at
// path, replacing any file there.  The file is written under a temporary
// name beside it (movie/replacing_file.h) and takes its name once whole, so
// that a kill or a refused write never leaves a cut file under it; with
// `sweep_folder` the temporaries of dead writers in that folder are removed
// first.  A device or pipe named as the file is written directly.  false,
// with one phrase in `error` (the system's reason when the disk refused),
// when it cannot be encoded, created or written whole; nothing is left
// behind then.
bool write_png_frame(const std::string& path, int width, int height, const uint8_t* rgb, bool sweep_folder,
                     std::string& error);

// The largest number write_numbered_png gives a file.
constexpr int max_picture_number = 999999;

// Writes the picture, laid out as write_png_frame takes it, as a new PNG
// file named prefix, a number of at least four digits and ".png"
// ("brushlume-0001.png"): the lowest number from 1 whose name is free.  An
// existing file is never replaced; a file that cannot be written whole is
// removed again.  Sets `path` to the name written; false, with `error` as
// write_png_frame gives it, when no file could be written.
bool write_numbered_png(const std::string& prefix, int width, int height, const uint8_t* rgb, std::string& path,
                        std::string& error);

// Reads the PNG file at path into `rgb` in the same layout (bottom row
// first, 3 bytes a pixel, no gaps) with its size; false, `rgb` empty, when it
// cannot be read or decoded.  For the checks of written frames.
bool read_png_frame(const std::string& path, int* width, int* height, std::vector<uint8_t>& rgb);
