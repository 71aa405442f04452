// The header look that stands before the image library.
#include "model/image_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tga_image.h"

namespace {

std::string tga(int width, int height, int channels) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels), 128);
    return encode_tga(width, height, channels, pixels.data());
}

std::string rle_tga(int width, int height, bool truncate_last) {
    std::string out = tga(1, 1, 3).substr(0, 18);
    out[2] = 10;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    const int pixels = width * height;
    // A raw packet of 3 pixels, then runs of up to 128.
    out += std::string("\x02", 1) + std::string(9, '\x40');
    for (int done = 3; done < pixels;) {
        const int n = std::min(128, pixels - done);
        out += static_cast<char>(0x80 | (n - 1));
        out += "abc";
        done += n;
    }
    if (truncate_last) out.pop_back();
    return out;
}

std::string png_header(uint32_t width, uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
    s += std::string("\0\0\0\x02IDATxx\0\0\0\0", 14);
    s += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return s;
}

std::string jpeg_header(uint16_t width, uint16_t height) {
    std::string s("\xFF\xD8\xFF\xE0\0\x04xx\xFF\xC0\0\x0B\x08", 13);
    s += static_cast<char>(height >> 8);
    s += static_cast<char>(height & 0xFF);
    s += static_cast<char>(width >> 8);
    s += static_cast<char>(width & 0xFF);
    s += std::string("\x01\x01\x11\x00", 4);
    return s;
}

struct CheckCase {
    const char* name;
    const char* file_name;
    std::string bytes;
    bool acceptable;
};

class ImageCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ImageCheck, RefusesWhatTheLibraryMishandles) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(image_file_acceptable(c.file_name, c.bytes.data(), c.bytes.size(), 16384), c.acceptable);
}

std::string with_byte(std::string s, size_t i, char value) {
    s[i] = value;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Model, ImageCheck,
    ::testing::Values(CheckCase{"tga_whole", "a.tga", tga(5, 3, 3), true},
                      CheckCase{"tga_upper_case_extension", "dir.x/A.TGA", tga(5, 3, 4), true},
                      CheckCase{"tga_one_pixel", "a.tga", tga(1, 1, 3), true},
                      CheckCase{"tga_one_byte_short", "a.tga", tga(5, 3, 3).substr(0, 18 + 44), false},
                      CheckCase{"tga_header_only", "a.tga", tga(5, 3, 3).substr(0, 18), false},
                      CheckCase{"tga_short_header", "a.tga", tga(5, 3, 3).substr(0, 17), false},
                      CheckCase{"tga_zero_width", "a.tga", with_byte(tga(5, 3, 3), 12, 0), false},
                      CheckCase{"tga_no_image_type", "a.tga", with_byte(tga(5, 3, 3), 2, 0), false},
                      CheckCase{"tga_zero_bits", "a.tga", with_byte(tga(5, 3, 3), 16, 0), false},
                      CheckCase{"tga_id_field_counts", "a.tga", with_byte(tga(5, 3, 3), 0, 1), false},
                      CheckCase{"tga_rle_whole", "a.tga", rle_tga(40, 30, false), true},
                      CheckCase{"tga_rle_short", "a.tga", rle_tga(40, 30, true), false},
                      CheckCase{"tga_beyond_pixel_limit", "a.tga", with_byte(with_byte(tga(1, 1, 3), 13, 0x40), 15, 0x40),
                                false},
                      CheckCase{"png_header", "a.png", png_header(640, 480), true},
                      CheckCase{"png_8192_square", "a.png", png_header(8192, 8192), true},
                      CheckCase{"png_too_many_pixels", "a.png", png_header(8193, 8192), false},
                      CheckCase{"png_side_beyond_gl", "a.png", png_header(16385, 1), false},
                      CheckCase{"png_huge", "a.png", png_header(65535, 65535), false},
                      CheckCase{"png_zero_height", "a.png", png_header(10, 0), false},
                      CheckCase{"png_no_signature", "a.png", with_byte(png_header(1, 1), 1, 'Q'), false},
                      CheckCase{"png_truncated_header", "a.png", png_header(1, 1).substr(0, 20), false},
                      CheckCase{"png_cut_in_data", "a.png", png_header(1, 1).substr(0, 33 + 10), false},
                      CheckCase{"png_without_end_chunk", "a.png", png_header(1, 1).substr(0, 33 + 14), false},
                      CheckCase{"png_chunk_length_beyond_file", "a.png", with_byte(png_header(1, 1), 33, '\x7F'),
                                false},
                      CheckCase{"jpeg_header", "a.jpg", jpeg_header(320, 200), true},
                      CheckCase{"jpeg_extension", "a.jpeg", jpeg_header(320, 200), true},
                      CheckCase{"jpeg_huge", "a.jpg", jpeg_header(65000, 65000), false},
                      CheckCase{"jpeg_zero_width", "a.jpg", jpeg_header(0, 200), false},
                      CheckCase{"jpeg_cut_in_frame_header", "a.jpg", jpeg_header(320, 200).substr(0, 15), false},
                      CheckCase{"jpeg_no_start", "a.jpg", jpeg_header(320, 200).substr(2), false},
                      CheckCase{"jpeg_scan_before_frame", "a.jpg", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), false},
                      CheckCase{"jpeg_zero_length_segment", "a.jpg", std::string("\xFF\xD8\xFF\xE0\0\0\xFF\xC0", 8),
                                false},
                      CheckCase{"other_format_left_to_library", "a.bmp", std::string("BM"), true},
                      CheckCase{"no_extension", "folder.tga/file", std::string(), true}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

TEST(ImageCheck, SideLimitIsTheCallers) {
    const std::string header = png_header(4096, 16);
    EXPECT_TRUE(image_file_acceptable("a.png", header.data(), header.size(), 4096));
    EXPECT_FALSE(image_file_acceptable("a.png", header.data(), header.size(), 4095));
}

}  // namespace
