// Images decoded into plain 8-bit samples by stb_image, for the files the
// image library refuses (image_decoder_for, model/image_check.h), a PNM it
// misreads made one it reads, and a look at what it decoded before its
// pixels go to GL.  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;              // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    // width * height * channels bytes, rows from the top, no gaps between
    // rows.
    std::vector<uint8_t> samples;
};

// Decodes the size bytes at data; false, with image empty, when stb_image
// cannot.
bool decode_with_stb(const char* data, size_t size, DecodedImage& image);

// For a binary PNM of two-byte samples ("P5", "P6", largest value above
// 255), which DevIL decodes into a buffer of half the size it reads: the
// same picture with one-byte samples, each the high byte of its sample
// (the value / 256, as DevIL turns 16-bit images into 8-bit ones), largest
// value 255, in `one_byte`.  False, one_byte untouched, for any other file
// or one whose samples are cut short.
bool pnm_with_one_byte_samples(const char* data, size_t size, std::string& one_byte);

// True when each of the `count` colour indices at `indices` names one of
// the `colours` entries of its palette.
bool indices_within_palette(const uint8_t* indices, size_t count, size_t colours);
