// MeshModel on a real disk: the sample model, the fatal exit, and textures
// the image library must refuse or take without taking the program down.
#define GL_GLEXT_PROTOTYPES
#include "model/mesh_model.h"

#include <GL/gl.h>
#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/report.h"
#include "model/disk_files.h"
#include "model/image_texture.h"
#include "model/obj_reader.h"
#include "tests/model/crafted_images.h"
#include "tests/model/gl_context.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"
#include "tests/model/temp_folder.h"
#include "tools/tga_image.h"

namespace {

long file_size(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

TEST(LoadObj, SampleBeachBall) {
    ensure_gl_context();
    const std::string folder = BRUSHLUME_ASSETS_DIR;
    MeshModel m;
    begin_report_capture();
    m.load_obj(folder.c_str(), "beachball.obj");
    const CapturedReport out = end_report_capture();
    EXPECT_EQ(out.out, "Found vertices: 323 323 323\nFound faces: 288\nFile length: " +
                           std::to_string(file_size(folder + "/beachball.obj")) + "\n");
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(record_fault(m), "");
    int triangles = 0;
    for (uint8_t t : m.is_triangle) triangles += t;
    EXPECT_EQ(triangles, 48);  // the two polar fans
    EXPECT_EQ(m.min_coord, -1.0f);
    EXPECT_EQ(m.max_coord, 1.0f);
    EXPECT_EQ(m.extent(), 2.0f);
    EXPECT_EQ(m.tex_offset_u, 0.0f);
    EXPECT_EQ(m.tex_offset_v, 0.0f);
    ASSERT_NE(m.texture, 0u);
    glBindTexture(GL_TEXTURE_2D, m.texture);
    int width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 128);
}

TEST(LoadObj, DestructorDeletesTheTexture) {
    ensure_gl_context();
    unsigned texture = 0;
    {
        MeshModel m;
        begin_report_capture();
        m.load_obj(BRUSHLUME_ASSETS_DIR, "beachball.obj");
        end_report_capture();
        texture = m.texture;
        ASSERT_EQ(glIsTexture(texture), GL_TRUE);
    }
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

// The reader's report goes out in its order, the refusals after the counts;
// a library that cannot be opened leaves the model without texture.
TEST(LoadObj, ReportLinesInOrderThroughTheConsole) {
    ensure_gl_context();
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string obj = "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2\n";
    ASSERT_TRUE(write_file(folder.path + "/m.obj", obj));
    MeshModel m;
    m.texture = 99;  // whatever a record held, a load starts without
    begin_report_capture();
    m.load_obj(folder.path.c_str(), "m.obj");
    const CapturedReport out = end_report_capture();
    EXPECT_EQ(out.out, "Found vertices: 3 0 0\nFound faces: 2\nFile length: " + std::to_string(obj.size()) +
                           "\nCould not open material library " + folder.path +
                           "/gone.mtl\nSkipped 1 faces with fewer than three corners.\n");
    EXPECT_EQ(m.texture, 0u);
    EXPECT_EQ(m.face_count, 1);
}

// set_mesh moves every array in, counts the bounds from 0 whatever the
// record held, gives each load a new generation and leaves the texture.
TEST(LoadObj, SetMeshMovesTheMeshIn) {
    FakeDisk disk;
    const std::string obj = "v 1 2 3\nv 4 5 6\nv 2 2 2\nvt 0.5 0.5\nf 1/1 2/1 3/1\n";
    MeshModel m;
    m.min_coord = -7.0f;
    m.texture = 5;  // a made-up name, taken back before the record goes
    m.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    EXPECT_EQ(record_fault(m), "");
    EXPECT_EQ(m.vertex_count, 3);
    EXPECT_EQ(m.vertices[1].y, 5.0f);
    EXPECT_EQ(m.tex_coord_count, 1);
    EXPECT_EQ(m.normal_count, 1);  // the face's own
    EXPECT_EQ(m.face_count, 1);
    EXPECT_EQ(m.min_coord, 0.0f);
    EXPECT_EQ(m.max_coord, 6.0f);
    // The largest side of the box (x 1..4, y 2..5, z 2..6), not the range
    // counted from the origin.
    EXPECT_EQ(m.extent(), 4.0f);
    const uint64_t first = m.generation;
    EXPECT_NE(first, 0u);
    MeshModel other;
    other.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    m.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
    EXPECT_NE(other.generation, first);
    EXPECT_NE(m.generation, first);
    EXPECT_NE(m.generation, other.generation);
    EXPECT_EQ(m.texture, 5u);
    m.texture = 0;
}

void finish_movie_hook() { std::fputs("movie finished\n", stderr); }

struct FatalCase {
    const char* name;
    const char* directory;
    const char* file_name;
    void (*hook)();
    const char* stderr_text;  // all of it
};

class LoadObjDeathTest : public ::testing::TestWithParam<FatalCase> {};

// The line, the hook (the app finishes its movie there), status 10.
TEST_P(LoadObjDeathTest, EndsTheProcessWithStatus10) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase& c = GetParam();
    EXPECT_EXIT(
        {
            set_before_fatal_exit(c.hook);
            MeshModel m;
            m.load_obj(c.directory, c.file_name);
        },
        ::testing::ExitedWithCode(10), c.stderr_text);
}

INSTANTIATE_TEST_SUITE_P(
    Model, LoadObjDeathTest,
    ::testing::Values(FatalCase{"missing_file", ".", "no-such-model.obj", finish_movie_hook,
                                "^File \\./no-such-model\\.obj could not be opened!\nmovie finished\n$"},
                      FatalCase{"without_hook", "no-such-folder", "m.obj", nullptr,
                                "^File no-such-folder/m\\.obj could not be opened!\n$"},
                      FatalCase{"folder_is_no_model_file", ".", ".", nullptr,
                                "^File \\./\\. could not be opened!\n$"}),
    [](const ::testing::TestParamInfo<FatalCase>& p) { return std::string(p.param.name); });

// ---- textures the image library is handed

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
    EXPECT_TRUE(saved && read_whole_file(named, bytes)) << named;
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

struct ImageCase {
    const char* name;
    const char* file_name;
    std::string (*bytes)();
    bool loads;
};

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

}  // namespace
