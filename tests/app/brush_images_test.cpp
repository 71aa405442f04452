// Brush images of every accepted format and hostile ones, loaded as the
// program loads them, in its own window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app_state/app_state.h"
#include "app/control_actions.h"
#include "tests/app/app_window.h"
#include "tests/model/crafted_images.h"

namespace {

struct BrushCase {
    const char* name;
    const char* file_name;
    std::string (*bytes)();
    bool loads = false;
};

// An uncompressed 24-bit TGA claiming width x height, with the pixels of
// `pixels_of` x 1 rows.
std::string tga_claiming(uint32_t width, uint32_t height, size_t pixels_of = 4) {
    return tga_header(width, height) + std::string(3 * pixels_of, '\x55');
}

std::string tga(uint32_t width, uint32_t height) { return tga_claiming(width, height, size_t(width) * height); }

std::string cut(const std::string& s) { return s.substr(0, s.size() * 2 / 3); }

class BrushImage : public ::testing::TestWithParam<BrushCase> {
protected:
    void SetUp() override { reset_panel(on_control); }
};

// Headers claiming pictures of gigabytes crashed, aborted or froze the
// program inside the image library; zero sizes and cut data went to it too.
// Refused within a few seconds, with the usual line; accepted formats load.
TEST_P(BrushImage, CraftedFileCrashedOrFroze) {
    const BrushCase& c = GetParam();
    write_file(fixture_dir + "/" + c.file_name, c.bytes());
    set_text(app.controls.brush_filename_text, c.file_name);
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    load_brush_image();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string console = testing::internal::GetCapturedStdout();
    if (c.loads) {
        EXPECT_EQ(console, std::string("Image ") + c.file_name + " loaded.\n");
        EXPECT_NE(app.brush_texture, 0u);
    } else {
        EXPECT_EQ(console, std::string("Could not load image ") + c.file_name + "!\n");
        EXPECT_EQ(app.brush_texture, 0u);
    }
    EXPECT_LT(seconds, 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, BrushImage,
    ::testing::Values(
        BrushCase{"tga_65535_square_in_30_bytes_took_16_seconds", "b.tga", [] { return tga_claiming(65535, 65535); }},
        BrushCase{"tga_zero", "b.tga", [] { return tga_claiming(0, 4); }},
        BrushCase{"tga_cut", "b.tga", [] { return cut(tga(20, 10)); }},
        BrushCase{"png_huge", "b.png", [] { return png_header(65535, 65535); }},
        BrushCase{"png_zero", "b.png", [] { return png_header(0, 4); }},
        BrushCase{"png_cut", "b.png", [] { return cut(png_header(20, 10)); }},
        BrushCase{"jpeg_huge", "b.jpg", [] { return jpeg_header(65000, 65000); }},
        BrushCase{"jpeg_zero", "b.jpg", [] { return jpeg_header(20, 0); }},
        BrushCase{"jpeg_cut", "b.jpg", [] { return cut(jpeg_header(20, 10)); }},
        BrushCase{"bmp_65536_square_in_100_bytes_crashed", "b.bmp", [] { return bmp_file(65536, 65536, 32, 100); }},
        BrushCase{"bmp_65535_square_froze_for_30_seconds", "b.bmp", [] { return bmp_file(65535, 65535, 24, 4096); }},
        BrushCase{"bmp_zero", "b.bmp", [] { return bmp_file(0, 10); }},
        BrushCase{"bmp_cut", "b.bmp", [] { return cut(bmp_file(20, 10)); }},
        BrushCase{"dds_65536_square_in_200_bytes_aborted", "b.dds",
                  [] { return dds_file(65536, 65536, "DXT1", 1, 200); }},
        BrushCase{"dds_zero", "b.dds", [] { return dds_file(0, 16); }},
        BrushCase{"dds_cut", "b.dds", [] { return cut(dds_file(64, 16, "DXT5", 7)); }},
        BrushCase{"sgi_65535_square_froze_for_72_seconds", "b.sgi", [] { return sgi_file(65535, 65535, 3, true, 1000); }},
        BrushCase{"sgi_zero", "b.sgi", [] { return sgi_file(20, 0, 3, false); }},
        BrushCase{"sgi_cut", "b.sgi", [] { return cut(sgi_file(20, 10, 3, true)); }},
        BrushCase{"pnm_huge", "b.ppm", [] { return pnm_file(6, 65535, 65535, 255, 100); }},
        BrushCase{"pnm_zero", "b.pgm", [] { return pnm_file(5, 0, 10); }},
        BrushCase{"pnm_cut", "b.ppm", [] { return cut(pnm_file(6, 20, 10)); }},
        BrushCase{"pcx_huge", "b.pcx", [] { return pcx_file(65535, 65535, 3, 300); }},
        BrushCase{"pcx_cut", "b.pcx", [] { return cut(pcx_file(20, 10)); }},
        BrushCase{"pcx_palette_cut", "b.pcx", [] { return cut(pcx_file(20, 10, 1)); }},
        BrushCase{"guessed_from_content", "brush", [] { return bmp_file(65536, 65536, 32, 100); }},
        BrushCase{"unchecked_format", "b.gif", [] { return std::string("GIF89a\xff\xff\xff\xff", 10); }}),
    [](const ::testing::TestParamInfo<BrushCase>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Accepted, BrushImage,
    ::testing::Values(BrushCase{"tga", "b.TGA", [] { return tga(20, 10); }, true},
                      BrushCase{"bmp", "b.bmp", [] { return bmp_file(20, 10, 8); }, true},
                      BrushCase{"bmp_runs", "b.dib", [] { return bmp_rle8_file(20, 10); }, true},
                      BrushCase{"dds", "b.dds", [] { return dds_file(20, 10); }, true},
                      BrushCase{"sgi", "b.rgb", [] { return sgi_file(20, 10, 3, true); }, true},
                      BrushCase{"pnm", "b.pnm", [] { return pnm_file(6, 20, 10); }, true},
                      BrushCase{"pcx", "b.pcx", [] { return pcx_file(20, 10); }, true}),
    [](const ::testing::TestParamInfo<BrushCase>& p) { return std::string(p.param.name); });

}  // namespace
