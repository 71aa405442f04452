// Image files made textures, as the brush and a model's texture are: the
// hostile image table (tests/model/crafted_images.h) and files written by
// the image library itself, refused or taken without taking the program
// down; the textures the same as ilutGLLoadImage makes of good files.  The
// test command runs this target under valgrind as well: nothing read or
// written outside a buffer, no value used that was never written.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/disk_files.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "tests/model/big_files.h"
#include "tests/model/crafted_images.h"
#include "tests/model/gl_context.h"
#include "tests/model/temp_folder.h"
#include "tools/tga_image.h"

namespace {

std::string tga_of(int width, int height, uint8_t value) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3), value);
    return encode_tga(width, height, 3, rgb.data());
}

// Run-length encoded (type 10): runs of 128 equal pixels, so that a big
// image is a small file.
std::string rle_tga(int width, int height) {
    std::string out = tga_header(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 10);
    const long pixels = static_cast<long>(width) * height;
    for (long done = 0; done < pixels; done += 128) {
        out += static_cast<char>(0x80 | 127);
        out += std::string("\x20\x80\xE0", 3);
    }
    return out;
}

std::string garbage(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

// A real 16 x 16 file of the given type, written by the image library.
std::string saved_by_devil(ILenum type, const char* extension) {
    std::vector<uint8_t> rgb(16 * 16 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilTexImage(16, 16, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, rgb.data());
    ilEnable(IL_FILE_OVERWRITE);
    TempFolder folder;
    const std::string named = folder.path + "/image" + extension;
    std::vector<char> name(named.begin(), named.end());
    name.push_back('\0');
    const bool saved = ilSave(type, name.data());
    ilDeleteImages(1, &image);
    std::string bytes;
    EXPECT_TRUE(saved && read_whole_file(named, max_image_file_bytes, bytes) == FileRead::read) << named;
    return bytes;
}

// The same file with its frame header claiming 65000 x 65000 pixels, which
// crashes DevIL 1.7 when handed over.
std::string jpeg_claiming(uint16_t side) {
    std::string d = saved_by_devil(IL_JPG, ".jpg");
    for (size_t i = 2; i + 9 < d.size();) {
        const unsigned marker = static_cast<unsigned char>(d[i + 1]);
        const size_t length = static_cast<size_t>(static_cast<unsigned char>(d[i + 2]) << 8 |
                                                  static_cast<unsigned char>(d[i + 3]));
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            d[i + 5] = d[i + 7] = static_cast<char>(side >> 8);
            d[i + 6] = d[i + 8] = static_cast<char>(side & 0xFF);
            return d;
        }
        i += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return d;
}

const std::string png_signature = "\x89PNG\r\n\x1a\n";
const std::string png_header_chunk = std::string("\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 21) + "\x90\x91\x68\x36";

using ImageCase = CraftedImage;

class Textures : public ::testing::TestWithParam<ImageCase> {
protected:
    void SetUp() override {
        ensure_gl_context();
        ASSERT_FALSE(folder_.path.empty());
        dir_ = folder_.path;
    }
    TempFolder folder_;
    std::string dir_;
};

TEST_P(Textures, LoadedOrRefused) {
    const ImageCase& c = GetParam();
    ASSERT_TRUE(write_file(dir_ + "/m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    ASSERT_TRUE(write_file(dir_ + "/m.mtl", std::string("map_Kd ") + c.file_name + "\n"));
    ASSERT_TRUE(write_file(dir_ + "/" + c.file_name, c.bytes()));
    MeshModel m;
    testing::internal::CaptureStdout();
    m.load_obj(dir_.c_str(), "m.obj");
    const std::string out = testing::internal::GetCapturedStdout();
    // The image's fate prints nothing.
    EXPECT_EQ(out.find("Could not"), std::string::npos) << out;
    EXPECT_EQ(m.face_count, 1);
    EXPECT_EQ(m.texture != 0, c.loads);
    // The same outcome for an image loaded by itself, as the brush is.
    unsigned alone = load_image_texture(dir_ + "/" + c.file_name);
    EXPECT_EQ(alone != 0, c.loads);
    if (alone != 0) glDeleteTextures(1, &alone);
}

INSTANTIATE_TEST_SUITE_P(
    Model, Textures,
    ::testing::Values(
        ImageCase{"tga_one_pixel", "t.tga", [] { return tga_of(1, 1, 200); }, true},
        ImageCase{"tga_8192_square", "t.tga", [] { return rle_tga(8192, 8192); }, true},
        ImageCase{"tga_zero_length", "t.tga", [] { return std::string(); }, false},
        ImageCase{"tga_header_only", "t.tga", [] { return tga_of(4, 4, 9).substr(0, 18); }, false},
        ImageCase{"tga_cut_short_was_taken_whole", "t.tga", [] { return tga_of(16, 16, 9).substr(0, 18 + 300); }, false},
        ImageCase{"tga_rle_truncated", "t.tga", [] { return rle_tga(64, 64).substr(0, 40); }, false},
        ImageCase{"tga_garbage", "t.tga", [] { return garbage(5000, 3); }, false},
        ImageCase{"tga_claiming_65535_square_took_seconds", "t.tga",
                  [] {
                      std::string s = tga_of(2, 2, 9);
                      s[12] = s[13] = s[14] = s[15] = '\xFF';
                      return s;
                  },
                  false},
        ImageCase{"png_whole", "t.png", [] { return saved_by_devil(IL_PNG, ".png"); }, true},
        ImageCase{"png_zero_length", "t.png", [] { return std::string(); }, false},
        ImageCase{"png_cut_in_half_hung_libpng", "t.png",
                  [] {
                      const std::string whole = saved_by_devil(IL_PNG, ".png");
                      return whole.substr(0, whole.size() / 2);
                  },
                  false},
        ImageCase{"png_claims_huge_size", "t.png",
                  [] {
                      std::string s = saved_by_devil(IL_PNG, ".png");
                      s[18] = s[19] = s[22] = s[23] = '\xFF';
                      return s;
                  },
                  false},
        ImageCase{"png_truncated", "t.png", [] { return png_signature + png_header_chunk.substr(0, 10); }, false},
        ImageCase{"png_corrupted", "t.png",
                  [] { return png_signature + png_header_chunk + std::string("\0\0\0\x40IDAT", 8) + garbage(68, 4); },
                  false},
        ImageCase{"jpeg_whole", "t.jpg", [] { return saved_by_devil(IL_JPG, ".jpg"); }, true},
        ImageCase{"jpeg_half", "t.jpg",
                  [] {
                      const std::string whole = saved_by_devil(IL_JPG, ".jpg");
                      return whole.substr(0, whole.size() / 2);
                  },
                  false},
        ImageCase{"jpeg_claiming_65000_square_crashed_devil", "t.jpg", [] { return jpeg_claiming(65000); }, false},
        ImageCase{"jpeg_zero_length", "t.jpg", [] { return std::string(); }, false},
        ImageCase{"jpeg_truncated", "t.jpg", [] { return std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10); }, false},
        ImageCase{"jpeg_corrupted", "t.jpg", [] { return std::string("\xFF\xD8\xFF\xDB\0\x43", 6) + garbage(3000, 5); },
                  false},
        // The other formats the library reads went to it unchecked.
        ImageCase{"bmp_whole", "t.bmp", [] { return saved_by_devil(IL_BMP, ".bmp"); }, true},
        ImageCase{"bmp_in_runs", "t.bmp", [] { return bmp_rle8_file(300, 20); }, true},
        ImageCase{"bmp_claiming_65536_square_crashed_devil", "t.bmp", [] { return bmp_file(65536, 65536, 32, 100); },
                  false},
        ImageCase{"bmp_claiming_65535_square_took_gigabytes", "t.bmp", [] { return bmp_file(65535, 65535, 24, 4096); },
                  false},
        ImageCase{"bmp_truncated", "t.bmp", [] { return bmp_file(16, 16).substr(0, 300); }, false},
        ImageCase{"dds_whole", "t.dds", [] { return saved_by_devil(IL_DDS, ".dds"); }, true},
        ImageCase{"dds_mipmapped", "t.dds", [] { return dds_file(64, 16, "DXT5", 7); }, true},
        ImageCase{"dds_claiming_65536_square_aborted_devil", "t.dds",
                  [] { return dds_file(65536, 65536, "DXT1", 1, 200); }, false},
        ImageCase{"dds_truncated", "t.dds", [] { return dds_file(64, 16, "DXT5", 7).substr(0, 600); }, false},
        ImageCase{"sgi_whole", "t.sgi", [] { return saved_by_devil(IL_SGI, ".sgi"); }, true},
        ImageCase{"sgi_raw", "t.rgb", [] { return sgi_file(20, 10, 3, false); }, true},
        ImageCase{"sgi_claiming_65535_square_took_a_minute", "t.sgi",
                  [] { return sgi_file(65535, 65535, 3, true, 1000); }, false},
        ImageCase{"sgi_truncated", "t.sgi", [] { return sgi_file(20, 10, 3, true).substr(0, 700); }, false},
        ImageCase{"pnm_whole", "t.ppm", [] { return saved_by_devil(IL_PNM, ".ppm"); }, true},
        ImageCase{"pnm_text", "t.pgm", [] { return pnm_file(2, 20, 10); }, true},
        ImageCase{"pnm_claiming_65535_square", "t.ppm", [] { return pnm_file(6, 65535, 65535, 255, 100); }, false},
        ImageCase{"pnm_truncated", "t.ppm", [] { return pnm_file(6, 20, 10).substr(0, 300); }, false},
        ImageCase{"pcx_whole", "t.pcx", [] { return saved_by_devil(IL_PCX, ".pcx"); }, true},
        ImageCase{"pcx_palette", "t.pcx", [] { return pcx_file(20, 10, 1); }, true},
        ImageCase{"pcx_claiming_65535_square", "t.pcx", [] { return pcx_file(65535, 65535, 3, 300); }, false},
        ImageCase{"pcx_truncated", "t.pcx", [] { return pcx_file(20, 10).substr(0, 300); }, false},
        // A name the library would guess a decoder for, from the content.
        ImageCase{"no_extension_guessed_by_devil", "texture", [] { return saved_by_devil(IL_BMP, ".bmp"); }, false},
        ImageCase{"format_left_unchecked", "t.tif", [] { return saved_by_devil(IL_TIF, ".tif"); }, false}),
    [](const ::testing::TestParamInfo<ImageCase>& p) { return std::string(p.param.name); });

// The hostile image table (tests/model/crafted_images.h) as textures.  Run
// under valgrind by the test command: nothing read or written outside a
// buffer, no value used that was never written.
INSTANTIATE_TEST_SUITE_P(Crafted, Textures, ::testing::ValuesIn(hostile_image_files()),
                         [](const ::testing::TestParamInfo<ImageCase>& p) { return std::string(p.param.name); });

// What GL holds of a texture: the sides, internal format, filters, wraps,
// number of levels and the texels of level 0 as RGBA bytes.
struct TextureState {
    int width = 0, height = 0, internal_format = 0, min_filter = 0, mag_filter = 0, wrap_s = 0, wrap_t = 0;
    int levels = 0;
    std::vector<uint8_t> rgba;
    bool operator==(const TextureState& o) const {
        return width == o.width && height == o.height && internal_format == o.internal_format &&
               min_filter == o.min_filter && mag_filter == o.mag_filter && wrap_s == o.wrap_s && wrap_t == o.wrap_t &&
               levels == o.levels && rgba == o.rgba;
    }
};

TextureState texture_state(unsigned texture) {
    TextureState t;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &t.internal_format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.mag_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrap_t);
    for (int width = t.width; width > 0; ++t.levels)
        glGetTexLevelParameteriv(GL_TEXTURE_2D, t.levels + 1, GL_TEXTURE_WIDTH, &width);
    t.rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
    begin_pixel_transfer(1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    end_pixel_transfer();
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

TextureState loaded_state(const std::string& path) {
    const unsigned texture = load_image_texture(path);
    EXPECT_NE(texture, 0u) << path;
    const TextureState state = texture_state(texture);
    glDeleteTextures(1, &texture);
    return state;
}

class SameTexture : public Textures {};

// The load has the image library decode the checked bytes and upload the
// picture: for every file ilutGLLoadImage reads well, the texture it made
// of the path, texel for texel, with its format, filters and level.
TEST_P(SameTexture, AsIlutGLLoadImageMakesIt) {
    const ImageCase& c = GetParam();
    const std::string path = dir_ + "/" + c.file_name;
    ASSERT_TRUE(write_file(path, c.bytes()));
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const unsigned by_library = ilutGLLoadImage(name.data());
    ASSERT_NE(by_library, 0u);
    const TextureState expected = texture_state(by_library);
    glDeleteTextures(1, &by_library);
    EXPECT_TRUE(loaded_state(path) == expected);
}

std::string asset(const char* name) {
    std::string bytes;
    EXPECT_EQ(read_whole_file(std::string(BRUSHLUME_ASSETS_DIR) + "/" + name, max_image_file_bytes, bytes),
              FileRead::read);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Model, SameTexture,
    ::testing::Values(ImageCase{"sample_brush", "brush1.tga", [] { return asset("brush1.tga"); }, true},
                      ImageCase{"sample_texture", "beachball.tga", [] { return asset("beachball.tga"); }, true},
                      ImageCase{"tga_colour_mapped", "t.tga", [] { return tga_colour_mapped(9, 5, 3); }, true},
                      ImageCase{"png", "t.png", [] { return saved_by_devil(IL_PNG, ".png"); }, true},
                      ImageCase{"png_paletted_with_alpha", "t.png", [] { return png_paletted(9, 5, 3, 2); }, true},
                      ImageCase{"jpeg", "t.jpg", [] { return saved_by_devil(IL_JPG, ".jpg"); }, true},
                      ImageCase{"bmp_8_bits", "t.bmp", [] { return bmp_file(37, 23, 8); }, true},
                      ImageCase{"bmp_runs", "t.bmp", [] { return bmp_rle8_file(300, 20); }, true},
                      ImageCase{"dds", "t.dds", [] { return dds_file(64, 16, "DXT5", 7); }, true},
                      ImageCase{"sgi", "t.sgi", [] { return sgi_file(20, 10, 3, true); }, true},
                      ImageCase{"pnm_text", "t.ppm", [] { return pnm_file(3, 12, 23); }, true},
                      ImageCase{"pnm_binary", "t.ppm", [] { return pnm_file(6, 37, 23); }, true},
                      ImageCase{"pnm_binary_grey", "t.pgm", [] { return pnm_file(5, 37, 23); }, true},
                      ImageCase{"pcx", "t.pcx", [] { return pcx_file(37, 23, 1); }, true}),
    [](const ::testing::TestParamInfo<ImageCase>& p) { return std::string(p.param.name); });

// Texel (x, y), y from the bottom, of an RGBA read-back of `width` texels a row.
std::array<uint8_t, 4> texel(const TextureState& t, int x, int y) {
    const size_t i = 4 * (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x));
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

// BMP runs may end a row or the picture early, leaving pixels the format
// leaves to the reader: DevIL never wrote them, and GL was handed whatever
// the memory held.  They are colour 0 of the palette.
TEST_F(Textures, BmpRunsEndingEarlyLeftPixelsUnwritten) {
    const std::string path = dir_ + "/t.bmp";
    ASSERT_TRUE(write_file(path, bmp_runs_file(300, 7, false, 2)));
    const TextureState t = loaded_state(path);
    ASSERT_EQ(t.width, 300);
    ASSERT_EQ(t.height, 7);
    const std::array<uint8_t, 3> first = crafted_palette_rgb(0);
    for (int y = 2; y < 7; ++y)
        for (int x = 0; x < 300; x += 37)
            ASSERT_EQ(texel(t, x, y), (std::array<uint8_t, 4>{first[0], first[1], first[2], 255})) << x << " " << y;
    // The rows written: the first run of each, from the bottom (BMP's order).
    const std::array<uint8_t, 3> run = crafted_palette_rgb(13);  // row 1 starts with index 13
    EXPECT_EQ(texel(t, 0, 1), (std::array<uint8_t, 4>{run[0], run[1], run[2], 255}));
}

// ImageMagick writes V5 headers by default; DevIL refused them.  Decoded by
// stb_image: every texel as the file holds it, bottom row first.
TEST_F(Textures, BmpV5HeaderWasRefused) {
    const std::string path = dir_ + "/t.bmp";
    const std::string file = bmp_file(5, 3, 32, whole_file, 124);
    ASSERT_TRUE(write_file(path, file));
    const TextureState t = loaded_state(path);
    ASSERT_EQ(t.width, 5);
    ASSERT_EQ(t.height, 3);
    const size_t pixels = 14 + 124;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const size_t at = pixels + static_cast<size_t>(y) * 20 + 4 * static_cast<size_t>(x);
            const auto byte = [&](size_t k) { return static_cast<uint8_t>(file[at + k]); };
            EXPECT_EQ(texel(t, x, y), (std::array<uint8_t, 4>{byte(2), byte(1), byte(0), byte(3)})) << x << " " << y;
        }
}

// Samples of two bytes: DevIL gave them a buffer of one byte each and its
// upload read past it (a crash at 4096 x 4096).  Each texel holds the
// sample's high byte, first in the file.
TEST_F(Textures, PnmOfTwoByteSamplesCrashedTheUpload) {
    const std::string path = dir_ + "/t.ppm";
    const std::string file = pnm_file(6, 7, 3, 65535);
    ASSERT_TRUE(write_file(path, file));
    const TextureState t = loaded_state(path);
    ASSERT_EQ(t.width, 7);
    ASSERT_EQ(t.height, 3);
    const size_t samples = file.size() - 7 * 3 * 3 * 2;
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 7; ++x) {
            const size_t at = samples + 6 * (static_cast<size_t>(row) * 7 + static_cast<size_t>(x));
            EXPECT_EQ(texel(t, x, 2 - row), (std::array<uint8_t, 4>{static_cast<uint8_t>(file[at]),
                                                                    static_cast<uint8_t>(file[at + 2]),
                                                                    static_cast<uint8_t>(file[at + 4]), 255}))
                << x << " " << row;
        }
}

// An image file beyond the limit is refused unread.
TEST(LoadImageTexture, FileBeyondTheLimitIsNotRead) {
    ensure_gl_context();
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.path + "/t.tga";
    ASSERT_TRUE(write_sparse_file(path, tga_of(1, 1, 200), static_cast<off_t>(max_image_file_bytes) + 1));
    std::string bytes;
    EXPECT_EQ(read_whole_file(path, max_image_file_bytes, bytes), FileRead::too_large);
    EXPECT_EQ(load_image_texture(path), 0u);
}

}  // namespace
