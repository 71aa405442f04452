// Uncompressed true-colour TGA files (type 2), the format of the sample
// texture and brush, and of the images tests hand to the image library.
#pragma once

#include <cstdint>
#include <string>

// The bytes of a TGA file of width x height pixels.  rgba holds channels (3 or
// 4) bytes per pixel in R, G, B[, A] order, bottom row first, rows without
// gaps; the file stores them as B, G, R[, A] with the bottom-left origin.
std::string encode_tga(int width, int height, int channels, const uint8_t* rgba);

// Writes bytes to path; false when the file cannot be written.
bool write_file(const std::string& path, const std::string& bytes);
