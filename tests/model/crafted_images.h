// Image files written byte by byte, without the image library, in every
// format the image check accepts: a small valid picture of width x height,
// or a header claiming a size the data does not have.  Each builder writes
// the header for the size it is given and the data that size needs, but
// stops once the file holds `keep` bytes: a hostile header on a tiny file is
// builder(65535, 65535, ..., 100).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

constexpr size_t whole_file = static_cast<size_t>(-1);

// The 18-byte header of a TGA without id field or colour map: `image_type`
// 2 raw, 10 run-length coded; `bits` a pixel.
std::string tga_header(uint32_t width, uint32_t height, int image_type = 2, int bits = 24);
// The colour (red, green, blue) of entry `entry` of every palette written
// here.
std::array<uint8_t, 3> crafted_palette_rgb(uint32_t entry);

// BMP with an info header of `info_bytes` (40; 56, 108 or 124 hold colour
// masks, and 32 bits are then red, green, blue and alpha by masks), rows
// bottom up; 1, 4 and 8 bits with a full palette, 16, 24 and 32 bits
// without.
std::string bmp_file(uint32_t width, uint32_t height, int bits = 24, size_t keep = whole_file,
                     uint32_t info_bytes = 40);
// BMP of 8 or 4 bits in runs (its 40-byte header): each of the first
// `rows_written` rows runs of 255 pixels and a rest, then an end of row;
// an end of picture after the last (before the picture's end when
// rows_written < height, leaving the other rows unwritten).
std::string bmp_runs_file(uint32_t width, uint32_t height, bool four_bits, uint32_t rows_written,
                          size_t keep = whole_file);
// bmp_runs_file of 8 bits, every row written.
std::string bmp_rle8_file(uint32_t width, uint32_t height, size_t keep = whole_file);
// DDS of DXT1 blocks (fourcc "DXT1"), DXT5 ("DXT5"), or raw 32-bit pixels
// (fourcc empty); `levels` mipmap levels, each half the one before.
std::string dds_file(uint32_t width, uint32_t height, const char* fourcc = "DXT1", uint32_t levels = 1,
                     size_t keep = whole_file);
// SGI of 1-byte samples, raw planes or every row in runs.
std::string sgi_file(uint32_t width, uint32_t height, uint32_t channels, bool runs, size_t keep = whole_file);
// PNM "P<kind>": 1 to 3 in text, 4 to 6 binary; `largest` sample value.
std::string pnm_file(int kind, uint32_t width, uint32_t height, uint32_t largest = 255, size_t keep = whole_file);
// A grey PNM in text whose one row of samples is a line of `bytes` bytes
// before its line feed ("255 255 ... 2", blanks before the last sample as
// it takes), a carriage return among them with crlf.
std::string pnm_text_line(size_t bytes, bool crlf = false);
// PNM in text ("P2" grey, "P3" RGB) with every sample on one line.
std::string pnm_text_on_one_line(int kind, uint32_t width, uint32_t height, uint32_t largest);
// PCX in runs: 8 bits and 3 planes (RGB), or 8 bits and 1 plane with the
// palette at the end (which a cut file loses first).
std::string pcx_file(uint32_t width, uint32_t height, int planes = 3, size_t keep = whole_file);

// A whole PNG of 8-bit colour indices (x + y modulo `colours`) with a
// palette of `colours` entries and, when `alphas` > 0, a "tRNS" chunk of
// that many; with index_beyond its last pixel names the entry past the
// palette.  Uncompressed deflate blocks, checksums right.
std::string png_paletted(uint32_t width, uint32_t height, uint32_t colours, uint32_t alphas = 0,
                         bool index_beyond = false);
// An uncompressed colour-mapped TGA (8-bit indices, a map of `colours`
// 24-bit entries); with index_beyond its last pixel names the entry past
// the map.
std::string tga_colour_mapped(uint32_t width, uint32_t height, uint32_t colours, bool index_beyond = false);

// The start of a PNG: signature, header chunk, a 2-byte data chunk (not a
// picture), end chunk.  For the check only; the library cannot decode it.
std::string png_header(uint32_t width, uint32_t height);
// The start of a JPEG: start of image, an application segment, the frame
// header with the size.  For the check only.
std::string jpeg_header(uint16_t width, uint16_t height);

// One file of the hostile image table: its case, named after the fault it
// showed; its file name, whose extension names the format; its bytes; and
// whether the program takes it (as a brush and as a model's texture alike).
struct CraftedImage {
    const char* name;
    const char* file_name;
    std::string (*bytes)();
    bool loads;
};
// GoogleTest names a case by this, not by its bytes (padding among them).
inline void PrintTo(const CraftedImage& c, std::ostream* out) { *out << c.name; }

// The hostile image table: headers claiming huge, zero or cut pictures in
// every format, the files that made the image library read or write outside
// its buffers or read memory it never wrote, valid files it refused, and a
// file of every format that loads.
const std::vector<CraftedImage>& hostile_image_files();
// The files of the table that load (or that are refused), in its order.
std::vector<CraftedImage> hostile_image_files(bool loading);
