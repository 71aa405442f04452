// The hostile image table (tests/model/crafted_images.h) as brushes, loaded
// as the program loads them, in its own window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app_state/app_state.h"
#include "app/control_actions.h"
#include "tests/app/app_window.h"
#include "tests/model/crafted_images.h"

namespace {

class BrushImage : public ::testing::TestWithParam<CraftedImage> {
protected:
    void SetUp() override { reset_panel(on_control); }
};

// Refused within a few seconds, with the usual line, or loaded with the
// line that says so.
TEST_P(BrushImage, CraftedFileCrashedOrFroze) {
    const CraftedImage& c = GetParam();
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

std::string case_name(const ::testing::TestParamInfo<CraftedImage>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Hostile, BrushImage, ::testing::ValuesIn(hostile_image_files(false)), case_name);
INSTANTIATE_TEST_SUITE_P(Accepted, BrushImage, ::testing::ValuesIn(hostile_image_files(true)), case_name);

}  // namespace
