// A look at an image file's header before the image library decodes it.
// DevIL 1.7 takes a truncated TGA for a whole one (the rest of the picture
// is whatever memory held), lets libpng spin for minutes on a cut PNG, and
// allocates whatever size a header claims, even 65535 x 65535 for a file of
// a few bytes: a JPEG or BMP header like that crashes it, a DDS one aborts
// it, a BMP or SGI one costs gigabytes and a minute; some files it reads
// past its buffers or leaves them unwritten (see below).  DevIL picks the
// decoder by the file name's extension and, for any other name, by guessing
// from the content; only names whose decoder is known here are let through.
// No GL: the caller passes the largest texture side.
#pragma once

#include <cstddef>
#include <string>

// The largest picture accepted, in pixels (an 8192 x 8192 texture).
constexpr long max_image_pixels = 8192L * 8192L;

// True when the image library may be given this file.  The extension of
// file_name (any case) names the format:
//   TGA  tga vda icb vst     PNG  png            JPEG jpg jpeg jpe jfif jif
//   BMP  bmp dib             DDS  dds            SGI  sgi bw rgb rgba
//   PNM  pbm pgm ppm pnm     PCX  pcx
// and the file must be one: its header readable, each side between 1 and
// max_side pixels, the picture (every slice of a volume) at most
// max_image_pixels, and the data the header announces present: all of it
// for uncompressed pixels, every chunk, packet, run or row of compressed
// ones (a PNG's chunks, TGA, BMP, SGI and PCX runs, DDS blocks of every
// level and face), without runs that leave their row.  Beyond that, what a
// decoder below mishandles is refused: raw BMP pixels naming colours beyond
// the palette, BMP runs under a header other than the 40-byte one, BMP info
// headers other than 12, 40, 56, 108 and 124 bytes; PNM samples in text of
// more than one byte (largest value above 255) or on lines longer than 180
// bytes.  (Colour indices of compressed pixels are looked at once decoded,
// model/image_texture.h.)  Any other name is refused.
bool image_file_acceptable(const std::string& file_name, const char* data, size_t size, int max_side);

// Which decoder takes a file that image_file_acceptable passed: the image
// library's, but for BMP with the info headers of 56, 108 and 124 bytes (V3
// with alpha, V4, V5: ImageMagick writes V5 by default; DevIL refuses them),
// which stb_image decodes.
enum class ImageDecoder { image_library, stb_image };
ImageDecoder image_decoder_for(const std::string& file_name, const char* data, size_t size);

// The header of a PNM file: "P1" to "P6", width, height and (but for
// bitmaps, which have 1) the largest sample value, as decimal numbers
// between white space and "#" comments, then one white-space byte.
struct PnmHeader {
    int kind = 0;              // 1 to 6: bitmap, grey, RGB in text; the same binary
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t largest = 1;      // above 255: samples of two bytes, most significant first
    size_t samples_at = 0;     // where the samples start
};
// False when the bytes hold no such header (numbers above 2^32 - 1 too).
bool read_pnm_header(const char* data, size_t size, PnmHeader& header);
