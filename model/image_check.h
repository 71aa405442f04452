// A look at an image file's header before the image library decodes it.
// DevIL 1.7 takes a truncated TGA for a whole one (the rest of the picture
// is whatever memory held), lets libpng spin for minutes on a cut PNG, and
// allocates whatever size a header claims, even 65535 x 65535 for a file of
// a few bytes -- a JPEG header like that crashes it.  No GL: the caller passes the largest texture side.
#pragma once

#include <cstddef>
#include <string>

// The largest picture accepted, in pixels (an 8192 x 8192 texture).
constexpr long max_image_pixels = 8192L * 8192L;

// True when the image library may be given this file: for the formats it
// reads by the extension of file_name -- TGA, PNG, JPEG -- the header must
// be readable, each side between 1 and max_side pixels, the picture at most
// max_image_pixels, and a TGA's pixel data and a PNG's chunks complete.  Files of other formats
// are left to the library.
bool image_file_acceptable(const std::string& file_name, const char* data, size_t size, int max_side);
