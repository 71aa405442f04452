// Image files written byte by byte, without the image library, in every
// format the image check accepts: a small valid picture of width x height,
// or a header claiming a size the data does not have.  Each builder writes
// the header for the size it is given and the data that size needs, but
// stops once the file holds `keep` bytes: a hostile header on a tiny file is
// builder(65535, 65535, ..., 100).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t whole_file = static_cast<size_t>(-1);

// The 18-byte header of a TGA without id field or colour map: `image_type`
// 2 raw, 10 run-length coded; `bits` a pixel.
std::string tga_header(uint32_t width, uint32_t height, int image_type = 2, int bits = 24);
// BMP with a 40-byte header, rows bottom up; 1, 4 and 8 bits with a full
// palette, 16, 24 and 32 bits without.
std::string bmp_file(uint32_t width, uint32_t height, int bits = 24, size_t keep = whole_file);
// 8-bit BMP in runs: every row runs of 255 pixels and a rest, an end of row,
// and an end of picture after the last.
std::string bmp_rle8_file(uint32_t width, uint32_t height, size_t keep = whole_file);
// DDS of DXT1 blocks (fourcc "DXT1"), DXT5 ("DXT5"), or raw 32-bit pixels
// (fourcc empty); `levels` mipmap levels, each half the one before.
std::string dds_file(uint32_t width, uint32_t height, const char* fourcc = "DXT1", uint32_t levels = 1,
                     size_t keep = whole_file);
// SGI of 1-byte samples, raw planes or every row in runs.
std::string sgi_file(uint32_t width, uint32_t height, uint32_t channels, bool runs, size_t keep = whole_file);
// PNM "P<kind>": 1 to 3 in text, 4 to 6 binary; `largest` sample value.
std::string pnm_file(int kind, uint32_t width, uint32_t height, uint32_t largest = 255, size_t keep = whole_file);
// PCX in runs: 8 bits and 3 planes (RGB), or 8 bits and 1 plane with the
// palette at the end (which a cut file loses first).
std::string pcx_file(uint32_t width, uint32_t height, int planes = 3, size_t keep = whole_file);

// The start of a PNG: signature, header chunk, a 2-byte data chunk (not a
// picture), end chunk.  For the check only; the library cannot decode it.
std::string png_header(uint32_t width, uint32_t height);
// The start of a JPEG: start of image, an application segment, the frame
// header with the size.  For the check only.
std::string jpeg_header(uint16_t width, uint16_t height);
