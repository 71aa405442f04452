// Images decoded into plain 8-bit samples by stb_image, for the files the
// image library mishandles (image_decoder_for, model/image_check.h), and a
// look at what the image library decoded before its pixels go to GL.  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;              // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    // width * height * channels bytes, rows from the top, no gaps between
    // rows; a sample of two bytes in the file keeps its high byte.
    std::vector<uint8_t> samples;
};

// Decodes the size bytes at data; false, with image empty, when stb_image
// cannot.
bool decode_with_stb(const char* data, size_t size, DecodedImage& image);

// True when each of the `count` colour indices at `indices` names one of
// the `colours` entries of its palette.
bool indices_within_palette(const uint8_t* indices, size_t count, size_t colours);
