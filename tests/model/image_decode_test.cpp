// What stb_image makes of the BMP headers DevIL refuses, PNM samples of two
// bytes made one, and the look at colour indices.  No GL.
#include "model/image_decode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/model/crafted_images.h"

namespace {

uint8_t byte_of(const std::string& file, size_t at) { return static_cast<uint8_t>(file[at]); }

// Sample c of pixel (x, y), y from the top.
uint8_t sample_at(const DecodedImage& image, int x, int y, int c) {
    return image.samples[static_cast<size_t>((y * image.width + x) * image.channels + c)];
}

// ImageMagick's default: a V5 header, 32 bits of red, green, blue and alpha
// by masks.  Rows from the top, as the file holds them from the bottom.
TEST(DecodeWithStb, BmpV5OfRgbaMasks) {
    const std::string file = bmp_file(5, 3, 32, whole_file, 124);
    DecodedImage image;
    ASSERT_TRUE(decode_with_stb(file.data(), file.size(), image));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    ASSERT_EQ(image.channels, 4);
    ASSERT_EQ(image.samples.size(), 5u * 3 * 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const size_t at = 14 + 124 + static_cast<size_t>((2 - y) * 20 + 4 * x);
            EXPECT_EQ(sample_at(image, x, y, 0), byte_of(file, at + 2));
            EXPECT_EQ(sample_at(image, x, y, 1), byte_of(file, at + 1));
            EXPECT_EQ(sample_at(image, x, y, 2), byte_of(file, at));
            EXPECT_EQ(sample_at(image, x, y, 3), byte_of(file, at + 3));
        }
}

// A V4 header over 24-bit rows padded to 4 bytes (7 pixels: 21 + 3).
TEST(DecodeWithStb, BmpV4OfPaddedRows) {
    const std::string file = bmp_file(7, 2, 24, whole_file, 108);
    DecodedImage image;
    ASSERT_TRUE(decode_with_stb(file.data(), file.size(), image));
    ASSERT_EQ(image.channels, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) {
            const size_t at = 14 + 108 + static_cast<size_t>((1 - y) * 24 + 3 * x);
            EXPECT_EQ(sample_at(image, x, y, 0), byte_of(file, at + 2));
            EXPECT_EQ(sample_at(image, x, y, 2), byte_of(file, at));
        }
}

// Four bits a pixel under a V5 header: each pixel the colour its index names.
TEST(DecodeWithStb, BmpV5OfAPalette) {
    const std::string file = bmp_file(9, 2, 4, whole_file, 124);
    DecodedImage image;
    ASSERT_TRUE(decode_with_stb(file.data(), file.size(), image));
    ASSERT_EQ(image.channels, 3);
    const size_t pixels = 14 + 124 + 16 * 4;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x) {
            const uint8_t pair = byte_of(file, pixels + static_cast<size_t>((1 - y) * 8 + x / 2));
            const std::array<uint8_t, 3> rgb = crafted_palette_rgb(x % 2 ? pair & 0x0F : pair >> 4);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(sample_at(image, x, y, c), rgb[static_cast<size_t>(c)]) << x << y;
        }
}

TEST(DecodeWithStb, WhatItCannotReadLeavesNoImage) {
    DecodedImage image;
    image.width = 3;
    const std::string runs = bmp_runs_file(9, 5, false, 5);
    EXPECT_FALSE(decode_with_stb(runs.data(), runs.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.samples.empty());
    EXPECT_FALSE(decode_with_stb("BM", 2, image));
    EXPECT_FALSE(decode_with_stb(nullptr, 0, image));
}

// Samples of two bytes, most significant first: the high byte of each.
TEST(PnmWithOneByteSamples, HighByteOfEachSample) {
    const std::string file = pnm_file(6, 7, 3, 65535);
    std::string one_byte = "untouched";
    ASSERT_TRUE(pnm_with_one_byte_samples(file.data(), file.size(), one_byte));
    const size_t samples = 7 * 3 * 3;
    const std::string header = "P6\n7 3\n255\n";
    ASSERT_EQ(one_byte.size(), header.size() + samples);
    EXPECT_EQ(one_byte.substr(0, header.size()), header);
    for (size_t i = 0; i < samples; ++i)
        ASSERT_EQ(one_byte[header.size() + i], file[file.size() - 2 * samples + 2 * i]) << i;
}

TEST(PnmWithOneByteSamples, OtherFilesLeftAlone) {
    const std::string files[] = {pnm_file(6, 7, 3, 255), pnm_file(2, 7, 3, 65535),
                                 pnm_file(5, 7, 3, 1023).substr(0, 40), bmp_file(7, 3)};
    for (const std::string& file : files) {
        std::string one_byte = "untouched";
        EXPECT_FALSE(pnm_with_one_byte_samples(file.data(), file.size(), one_byte));
        EXPECT_EQ(one_byte, "untouched");
    }
    const std::string grey = pnm_file(5, 7, 3, 1023);
    std::string one_byte;
    ASSERT_TRUE(pnm_with_one_byte_samples(grey.data(), grey.size(), one_byte));
    EXPECT_EQ(one_byte.substr(0, 11), "P5\n7 3\n255\n");
}

TEST(IndicesWithinPalette, EveryIndexBelowTheColours) {
    const uint8_t indices[] = {0, 2, 1, 2};
    EXPECT_TRUE(indices_within_palette(indices, 4, 3));
    EXPECT_FALSE(indices_within_palette(indices, 4, 2));
    EXPECT_FALSE(indices_within_palette(indices, 1, 0));
    EXPECT_TRUE(indices_within_palette(indices, 0, 0));
    const uint8_t top[] = {255};
    EXPECT_TRUE(indices_within_palette(top, 1, 256));
    EXPECT_FALSE(indices_within_palette(top, 1, 255));
}

}  // namespace
