// A look at an image file's header before the image library decodes it.
// DevIL 1.7 takes a truncated TGA for a whole one (the rest of the picture
// is whatever memory held), lets libpng spin for minutes on a cut PNG, and
// allocates whatever size a header claims, even 65535 x 65535 for a file of
// a few bytes: a JPEG or BMP header like that crashes it, a DDS one aborts
// it, a BMP or SGI one costs gigabytes and a minute.  DevIL picks the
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
// level and face), without runs that leave their row.  Any other name is
// refused.
bool image_file_acceptable(const std::string& file_name, const char* data, size_t size, int max_side);
