// The header look that stands before the image library.
#include "model/image_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/crafted_images.h"
#include "tools/tga_image.h"

namespace {

// Makes an uncompressed TGA with every sample at 128. The cases count on an 18-byte header with
// the samples right after it: 5 x 3 x 3 gives 45 sample bytes, so a cut at 18 + 44 takes off just
// the last one. Sides must stay small, since their product is worked out in int.
std::string tga(int width, int height, int channels) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels), 128);
    return encode_tga(width, height, channels, pixels.data());
}

// Builds a run-length TGA by hand. Width times height must be at least 3, because the first packet
// spends three pixels whatever the size. Runs take no notice of row ends: at 40 x 30 a run of 128
// spans more than three rows, and the whole file must still be accepted.
std::string rle_tga(int width, int height, bool truncate_last) {
    // Borrows the header of a 1 x 1 picture, so the 24 bits a pixel stay as they were and only the
    // type and the sides need changing.
    std::string out = tga(1, 1, 3).substr(0, 18);
    // Type 10 is run-length true colour in the TGA format; without it the packets would be read as
    // plain samples.
    out[2] = 10;
    // Both sides are little-endian 16-bit fields, width at 12 and height at 14. 40 x 30 puts 40,
    // 0, 30, 0 there.
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    const int pixels = width * height;
    // A raw packet of 3 pixels, then runs of up to 128.
    out += std::string("\x02", 1) + std::string(9, '\x40');
    // Starts at 3 for the pixels of the raw packet. At 40 x 30 there are 1197 left: nine runs of
    // 128 cover 1152 and a tenth covers the last 45.
    for (int done = 3; done < pixels;) {
        const int n = std::min(128, pixels - done);
        // The top bit marks a run and the low seven bits hold the count less one, so 128 pixels
        // give 0xFF and the closing 45 give 0xAC. This is why a run can't exceed 128.
        out += static_cast<char>(0x80 | (n - 1));
        // One three-byte pixel, which the reader repeats n times.
        out += "abc";
        done += n;
    }
    // Takes one byte off the last packet's pixel. The packet counts still add up to the full
    // picture, so only a check that looks for the bytes behind each count can refuse the file.
    if (truncate_last) out.pop_back();
    return out;
}

// One file and the verdict expected for it. The bytes are a std::string built with explicit
// lengths where they hold zeros, since a plain literal would end at the first one.
struct CheckCase {
    // Becomes part of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Never opened; no such file need exist. Its extension picks the format the bytes are held to:
    // TGA bytes named a.png must be refused.
    const char* file_name;
    std::string bytes;
    bool acceptable;
};

class ImageCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ImageCheck, RefusesWhatTheLibraryMishandles) {
    const CheckCase& c = GetParam();
    // 16384 is the longest side allowed. The size goes along with the pointer because the bytes
    // hold zeros and many cases are cut short.
    EXPECT_EQ(image_file_acceptable(c.file_name, c.bytes.data(), c.bytes.size(), 16384), c.acceptable);
}

// Works on its own copy, so calls can be nested to spoil several bytes of one file. The index must
// lie inside the string, as nothing here makes it longer.
std::string with_byte(std::string s, size_t i, char value) {
    s[i] = value;
    return s;
}

// Most refusals spoil one thing in a file that is accepted whole. An id length of 1 moves the TGA
// samples on by a byte, leaving the file one short. Setting bytes 13 and 15 to 0x40 turns 1 x 1
// into 16385 x 16385. For PNG, 8192 x 8192 passes but one more column doesn't, though both sides
// are under 16384, so the area has its own limit. PNG cuts count from 33, the 8-byte signature
// plus the 25-byte header chunk. A JPEG segment length counts its own two bytes, so 0 is
// impossible.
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
                      // Names the library would guess a decoder for.
                      CheckCase{"no_extension", "folder.tga/file", tga(5, 3, 3), false},
                      CheckCase{"unknown_extension", "a.tgx", tga(5, 3, 3), false},
                      CheckCase{"format_not_checked", "a.gif", std::string("GIF89a\x01\0\x01\0", 10), false},
                      CheckCase{"extension_of_another_format", "a.png", tga(5, 3, 3), false}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

// Every format beyond TGA, PNG and JPEG went to the library unchecked: a
// 100-byte BMP claiming 65536 x 65536 crashed it, a 200-byte DDS aborted it,
// BMP and SGI headers claiming 65535 x 65535 cost a minute and gigabytes.
class OtherFormatCheck : public ImageCheck {};

// The body repeats the one above because GoogleTest ties a TEST_P to the suite it names: deriving
// from ImageCheck brings the parameter type, not its tests.
TEST_P(OtherFormatCheck, RefusesWhatTheLibraryMishandles) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(image_file_acceptable(c.file_name, c.bytes.data(), c.bytes.size(), 16384), c.acceptable);
}

// Patches a little-endian field in a copy of the file. Bits of v above the sixteenth are dropped,
// and both i and i + 1 must lie inside the string.
std::string with_le16(std::string s, size_t i, uint32_t v) {
    s[i] = static_cast<char>(v & 0xFF);
    s[i + 1] = static_cast<char>(v >> 8);
    return s;
}

// Writes the low half first, then the high half two bytes on. Negative numbers come in as two's
// complement: -5 is 0xFFFFFFFB and is stored as FB FF FF FF, which at offset 22 gives a BMP the
// negative height of a top-down picture.
std::string with_le32(std::string s, size_t i, uint32_t v) {
    return with_le16(with_le16(std::move(s), i, v & 0xFFFF), i + 2, v >> 16);
}

// A 24-bit BMP with OS/2's 12-byte header.
std::string os2_bmp() {
    // Supplies the 14-byte file header and the pixel rows; only the 40-byte info header between
    // them is replaced.
    const std::string v3 = bmp_file(9, 5);
    // The twelve bytes are the header's own size, then 16-bit width 9, height 5, one plane and 24
    // bits. They must agree with the picture made above, as its rows are reused unchanged.
    std::string header = v3.substr(0, 14) + std::string("\x0c\0\0\0\x09\0\x05\0\x01\0\x18\0", 12);
    // Pixels now start at 14 + 12 = 26 instead of 54, so the offset at 10 and the file size at 2
    // must both follow. Nine pixels take 27 bytes, padded to 28; five rows make 140 and the whole
    // file 166.
    return with_le32(with_le32(header, 10, 26), 2, static_cast<uint32_t>(26 + v3.size() - 54)) + v3.substr(54);
}

// SGI headers keep their numbers most significant byte first, unlike the BMP, DDS and PCX fields
// patched by the helpers above.
std::string with_be16(std::string s, size_t i, uint32_t v) {
    s[i] = static_cast<char>(v >> 8);
    s[i + 1] = static_cast<char>(v & 0xFF);
    return s;
}

// Drops bytes from the end. The count mustn't exceed the size: the subtraction would wrap round
// and substr would hand back the whole file uncut.
std::string cut(const std::string& s, size_t bytes_off) { return s.substr(0, s.size() - bytes_off); }


// Pairs of cases mark where a limit lies. A 64 x 16 DDS halves through 64, 32, 16, 8, 4, 2, 1, so
// 7 levels pass and 8 don't. Four bits allow 16 colours, so 17 is refused. The run cases replace
// the BMP data after 54 + 1024 bytes of headers and palette: two runs of 255 overrun a row of 300.
// In the SGI row case, byte 520 follows the 512-byte header and two 4-byte table entries; 0x7f
// there asks for 127 samples in a row of 37.
INSTANTIATE_TEST_SUITE_P(
    Model, OtherFormatCheck,
    ::testing::Values(
        CheckCase{"bmp_24", "a.bmp", bmp_file(37, 23), true},
        CheckCase{"bmp_upper_case_dib", "A.DIB", bmp_file(37, 23), true},
        CheckCase{"bmp_1_bit", "a.bmp", bmp_file(9, 5, 1), true},
        CheckCase{"bmp_4_bits", "a.bmp", bmp_file(9, 5, 4), true},
        CheckCase{"bmp_8_bits", "a.bmp", bmp_file(9, 5, 8), true},
        CheckCase{"bmp_16_bits", "a.bmp", bmp_file(9, 5, 16), true},
        CheckCase{"bmp_32_bits", "a.bmp", bmp_file(9, 5, 32), true},
        CheckCase{"bmp_top_down", "a.bmp", with_le32(bmp_file(9, 5), 22, static_cast<uint32_t>(-5)), true},
        CheckCase{"bmp_claiming_65536_square_in_100_bytes", "a.bmp", bmp_file(65536, 65536, 32, 100), false},
        CheckCase{"bmp_claiming_65535_square", "a.bmp", bmp_file(65535, 65535, 24, 4096), false},
        CheckCase{"bmp_zero_width", "a.bmp", bmp_file(0, 5), false},
        CheckCase{"bmp_zero_height", "a.bmp", bmp_file(5, 0), false},
        CheckCase{"bmp_negative_width", "a.bmp", with_le32(bmp_file(9, 5), 18, static_cast<uint32_t>(-9)), false},
        CheckCase{"bmp_one_byte_short", "a.bmp", cut(bmp_file(37, 23), 1), false},
        CheckCase{"bmp_palette_cut", "a.bmp", bmp_file(9, 5, 8, 54 + 512), false},
        CheckCase{"bmp_pixels_before_palette", "a.bmp", with_le32(bmp_file(9, 5, 8), 10, 54), false},
        CheckCase{"bmp_offset_beyond_file", "a.bmp", with_le32(bmp_file(9, 5), 10, 1u << 30), false},
        CheckCase{"bmp_unknown_header", "a.bmp", with_le32(bmp_file(9, 5), 14, 41), false},
        CheckCase{"bmp_2_bits", "a.bmp", with_le16(bmp_file(9, 5, 4), 28, 2), false},
        CheckCase{"bmp_more_colours_than_bits", "a.bmp", with_le32(bmp_file(9, 5, 4), 46, 17), false},
        CheckCase{"bmp_runs", "a.bmp", bmp_rle8_file(300, 7), true},
        CheckCase{"bmp_runs_without_end", "a.bmp", cut(bmp_rle8_file(300, 7), 2), false},
        CheckCase{"bmp_runs_cut", "a.bmp", bmp_rle8_file(300, 7, 54 + 1024 + 20), false},
        CheckCase{"bmp_runs_beyond_row", "a.bmp", bmp_rle8_file(300, 7).substr(0, 54 + 1024) + std::string("\xff\x01\xff\x01\0\x01", 6), false},
        CheckCase{"bmp_runs_beyond_picture", "a.bmp", bmp_rle8_file(3, 1).substr(0, 54 + 1024) + std::string("\0\0\x01\x05\0\x01", 6), false},
        CheckCase{"bmp_runs_moved_out", "a.bmp", bmp_rle8_file(3, 2).substr(0, 54 + 1024) + std::string("\0\x02\x09\0\0\x01", 6), false},
        CheckCase{"bmp_runs_of_4_bits", "a.bmp", with_le16(bmp_rle8_file(9, 5), 28, 4), false},
        CheckCase{"dds_dxt1", "a.dds", dds_file(37, 23), true},
        CheckCase{"dds_dxt5_mipmaps", "a.dds", dds_file(64, 16, "DXT5", 7), true},
        CheckCase{"dds_raw", "a.dds", dds_file(9, 5, ""), true},
        CheckCase{"dds_claiming_65536_square_in_200_bytes", "a.dds", dds_file(65536, 65536, "DXT1", 1, 200), false},
        CheckCase{"dds_zero_height", "a.dds", dds_file(16, 0), false},
        CheckCase{"dds_last_level_cut", "a.dds", cut(dds_file(64, 16, "DXT5", 7), 1), false},
        CheckCase{"dds_more_levels_than_halvings", "a.dds", with_le32(dds_file(64, 16, "DXT5", 7), 28, 8), false},
        CheckCase{"dds_countless_levels", "a.dds", with_le32(dds_file(4, 4, "DXT5", 3), 28, 0xFFFFFFFFu), false},
        CheckCase{"dds_linear_size_beyond_file", "a.dds", with_le32(dds_file(37, 23), 20, 0x7FFFFFFF), false},
        CheckCase{"dds_deep_volume", "a.dds", with_le32(dds_file(64, 64), 24, 65535), false},
        CheckCase{"dds_cube_faces_missing", "a.dds", with_le32(dds_file(8, 8), 112, 0xFE00), false},
        CheckCase{"dds_other_code", "a.dds", with_byte(dds_file(8, 8), 87, '9'), false},
        CheckCase{"dds_bad_header_size", "a.dds", with_byte(dds_file(8, 8), 4, 125), false},
        CheckCase{"sgi_runs", "a.sgi", sgi_file(300, 7, 3, true), true},
        CheckCase{"sgi_raw_rgba", "a.rgba", sgi_file(37, 23, 4, false), true},
        CheckCase{"sgi_grey_bw", "a.bw", sgi_file(9, 5, 1, true), true},
        CheckCase{"sgi_claiming_65535_square", "a.sgi", sgi_file(65535, 65535, 3, true, 1000), false},
        CheckCase{"sgi_zero_width", "a.rgb", sgi_file(0, 5, 3, false), false},
        CheckCase{"sgi_raw_cut", "a.sgi", cut(sgi_file(37, 23, 3, false), 1), false},
        CheckCase{"sgi_tables_cut", "a.sgi", sgi_file(37, 23, 3, true, 600), false},
        CheckCase{"sgi_last_row_cut", "a.sgi", cut(sgi_file(37, 23, 3, true), 2), false},
        CheckCase{"sgi_row_beyond_width", "a.sgi", with_byte(sgi_file(37, 1, 1, true), 520, '\x7f'), false},
        CheckCase{"sgi_many_channels", "a.sgi", with_be16(sgi_file(9, 5, 4, false), 10, 65535), false},
        CheckCase{"sgi_no_magic", "a.sgi", with_byte(sgi_file(9, 5, 3, false), 1, 0), false},
        // The faults found by probing, and the files beside them that are fine.
        CheckCase{"pnm_text_line_of_180_bytes", "a.pgm", pnm_text_line(180), true},
        CheckCase{"pnm_text_line_of_180_bytes_with_cr", "a.pgm", pnm_text_line(180, true), true},
        CheckCase{"pnm_text_line_of_181_bytes_with_cr", "a.pgm", pnm_text_line(181, true), false},
        CheckCase{"pnm_text_line_of_181_bytes_overflowed_devils_heap", "a.pgm", pnm_text_line(181), false},
        CheckCase{"pnm_text_on_one_line", "a.ppm", pnm_text_on_one_line(3, 16, 16, 255), false},
        CheckCase{"pnm_text_16_bits", "a.pgm", pnm_file(2, 9, 5, 65535), false},
        CheckCase{"pnm_text_256_largest", "a.pgm", pnm_file(2, 9, 5, 256), false},
        CheckCase{"bmp_v3_alpha_header", "a.bmp", bmp_file(9, 5, 32, whole_file, 56), true},
        CheckCase{"bmp_v4_header", "a.bmp", bmp_file(9, 5, 24, whole_file, 108), true},
        CheckCase{"bmp_v5_header", "a.bmp", bmp_file(9, 5, 32, whole_file, 124), true},
        CheckCase{"bmp_v5_palette", "a.bmp", bmp_file(9, 5, 1, whole_file, 124), true},
        CheckCase{"bmp_v2_header_no_decoder_reads", "a.bmp", with_le32(bmp_file(9, 5, 24, whole_file, 56), 14, 52),
                  false},
        CheckCase{"bmp_runs_under_a_v5_header", "a.bmp", with_le32(bmp_file(9, 5, 8, whole_file, 124), 30, 1), false},
        CheckCase{"bmp_index_beyond_the_palette", "a.bmp", with_le32(bmp_file(9, 5, 8), 46, 2), false},
        CheckCase{"bmp_indices_within_a_short_palette", "a.bmp", with_le32(bmp_file(9, 5, 8), 46, 255), true},
        CheckCase{"bmp_1_bit_index_beyond_a_palette_of_one", "a.bmp", with_le32(bmp_file(9, 5, 1), 46, 1), false},
        CheckCase{"bmp_runs_ending_the_picture_early", "a.bmp", bmp_runs_file(300, 7, false, 2), true},
        CheckCase{"bmp_4_bit_runs", "a.bmp", bmp_runs_file(37, 5, true, 5), true},
        CheckCase{"pnm_bitmap_text", "a.pbm", pnm_file(1, 9, 5), true},
        CheckCase{"pnm_grey_text", "a.pgm", pnm_file(2, 9, 5), true},
        CheckCase{"pnm_rgb_text", "a.ppm", pnm_file(3, 9, 5), true},
        CheckCase{"pnm_bitmap", "a.pbm", pnm_file(4, 9, 5), true},
        CheckCase{"pnm_grey", "a.pgm", pnm_file(5, 9, 5), true},
        CheckCase{"pnm_rgb", "a.pnm", pnm_file(6, 37, 23), true},
        CheckCase{"pnm_rgb_16_bits", "a.ppm", pnm_file(6, 9, 5, 65535), true},
        CheckCase{"pnm_claiming_65535_square", "a.ppm", pnm_file(6, 65535, 65535, 255, 100), false},
        CheckCase{"pnm_zero_height", "a.pgm", pnm_file(5, 9, 0), false},
        CheckCase{"pnm_one_byte_short", "a.ppm", cut(pnm_file(6, 37, 23), 1), false},
        CheckCase{"pnm_16_bits_half_there", "a.ppm", cut(pnm_file(6, 9, 5, 65535), 9 * 5 * 3), false},
        CheckCase{"pnm_text_short", "a.ppm", pnm_file(3, 9, 5).substr(0, 40), false},
        CheckCase{"pnm_header_cut", "a.ppm", std::string("P6\n37 2"), false},
        CheckCase{"pnm_width_beyond_32_bits", "a.ppm", std::string("P6 99999999999 1 255\n"), false},
        CheckCase{"pnm_largest_zero", "a.pgm", std::string("P5 1 1 0\nx"), false},
        CheckCase{"pnm_no_space_before_data", "a.pgm", std::string("P5 1 1 255"), false},
        CheckCase{"pnm_arbitrary_map", "a.ppm", std::string("P7\nWIDTH 1\n"), false},
        CheckCase{"pcx_rgb", "a.pcx", pcx_file(37, 23), true},
        CheckCase{"pcx_palette", "a.pcx", pcx_file(37, 23, 1), true},
        CheckCase{"pcx_claiming_65535_square", "a.pcx", pcx_file(65535, 65535, 3, 300), false},
        CheckCase{"pcx_corners_reversed", "a.pcx", with_le16(pcx_file(9, 5), 6, 10), false},
        CheckCase{"pcx_runs_cut", "a.pcx", cut(pcx_file(37, 23), 1), false},
        CheckCase{"pcx_palette_cut", "a.pcx", cut(pcx_file(37, 23, 1), 1), false},
        CheckCase{"pcx_long_plane_rows", "a.pcx", with_le16(pcx_file(9, 5), 66, 4096), false},
        CheckCase{"pcx_many_planes", "a.pcx", with_byte(pcx_file(9, 5), 65, 9), false},
        CheckCase{"pcx_not_in_runs", "a.pcx", with_byte(pcx_file(9, 5), 2, 0), false}),
    [](const ::testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

// A file and the decoder it should go to. There is no verdict field, because every file listed
// must be acceptable.
struct DecoderCase {
    const char* name;
    const char* file_name;
    std::string bytes;
    ImageDecoder decoder;
};

class Decoder : public ::testing::TestWithParam<DecoderCase> {};

// DevIL refuses BMP info headers beyond 40 bytes; stb_image takes them.
TEST_P(Decoder, OfEachAcceptedFile) {
    const DecoderCase& c = GetParam();
    // Stops the case here if the file is refused, so the choice of decoder is only tested on files
    // that have passed the check.
    ASSERT_TRUE(image_file_acceptable(c.file_name, c.bytes.data(), c.bytes.size(), 16384));
    EXPECT_EQ(image_decoder_for(c.file_name, c.bytes.data(), c.bytes.size()), c.decoder);
}

// The BMP cases differ in the size of the info header: 12 and 40 bytes stay with the image
// library, while 56, 108 and 124 go to stb_image. Depth and runs don't change that. A.BMP shows
// that the extension's case doesn't matter either, and a PNM of two-byte samples still belongs to
// the image library.
INSTANTIATE_TEST_SUITE_P(
    Model, Decoder,
    ::testing::Values(DecoderCase{"bmp_os2", "a.bmp", os2_bmp(), ImageDecoder::image_library},
                      DecoderCase{"bmp_v3", "a.bmp", bmp_file(9, 5), ImageDecoder::image_library},
                      DecoderCase{"bmp_runs", "a.bmp", bmp_rle8_file(9, 5), ImageDecoder::image_library},
                      DecoderCase{"bmp_v3_alpha", "a.dib", bmp_file(9, 5, 32, whole_file, 56), ImageDecoder::stb_image},
                      DecoderCase{"bmp_v4", "a.bmp", bmp_file(9, 5, 24, whole_file, 108), ImageDecoder::stb_image},
                      DecoderCase{"bmp_v5", "A.BMP", bmp_file(9, 5, 8, whole_file, 124), ImageDecoder::stb_image},
                      DecoderCase{"pnm_16_bits", "a.ppm", pnm_file(6, 9, 5, 65535), ImageDecoder::image_library},
                      DecoderCase{"tga", "a.tga", tga(5, 3, 3), ImageDecoder::image_library}),
    [](const ::testing::TestParamInfo<DecoderCase>& p) { return std::string(p.param.name); });

// A plain TEST may share the name ImageCheck with the fixture, since the parameterised cases run
// under Model/ImageCheck.
TEST(ImageCheck, PnmHeaderAndWhereItsSamplesStart) {
    // Puts a comment line, a double space and line breaks between the numbers, all of which the
    // reader must skip. Only the single line break after 65535 is skipped before the samples.
    const std::string file = "P6\n# made by hand\n37  23\n65535\nsamples";
    PnmHeader h;
    ASSERT_TRUE(read_pnm_header(file.data(), file.size(), h));
    EXPECT_EQ(h.kind, 6);
    EXPECT_EQ(h.width, 37u);
    EXPECT_EQ(h.height, 23u);
    EXPECT_EQ(h.largest, 65535u);
    // Compares the text from samples_at on, so an offset wrong by even one byte fails.
    EXPECT_EQ(file.substr(h.samples_at), "samples");
    // A bitmap header has no largest value, so the samples follow the height directly.
    const std::string bitmap = "P4 9 5\nbits";
    ASSERT_TRUE(read_pnm_header(bitmap.data(), bitmap.size(), h));
    // h still held 65535 from the file before, so this also shows that the reader sets the field
    // itself for a bitmap.
    EXPECT_EQ(h.largest, 1u);
    EXPECT_EQ(bitmap.substr(h.samples_at), "bits");
    // All 12 characters are header and nothing separates 255 from the samples, so the number can't
    // be known to have ended.
    EXPECT_FALSE(read_pnm_header("P6 37 23 255", 12, h));
}

TEST(ImageCheck, SideLimitIsTheCallers) {
    // The height is kept at 16 so that the area, 65536 pixels, stays far below the pixel limit and
    // only the side decides.
    const std::string header = png_header(4096, 16);
    // A side equal to the limit is allowed; with 4095 the same file is one too wide.
    EXPECT_TRUE(image_file_acceptable("a.png", header.data(), header.size(), 4096));
    EXPECT_FALSE(image_file_acceptable("a.png", header.data(), header.size(), 4095));
}

}  // namespace
