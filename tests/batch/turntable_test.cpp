// Frames overlapped (the next frame planned while the GL draws the strokes
// of the one before, the next reference pictures in a second surface) are
// the frames drawn one after the other, as the window draws them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/turntable.h"

namespace {

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct OverlapCase {
    const char* name;
    bool orient;
    bool brush;
    int frames;
    int width, height;
};

class TurntableOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(TurntableOverlap, GivesTheMovieOfFramesDrawnInTurn) {
    const OverlapCase& c = GetParam();
    char name[] = "/tmp/brushlume-overlap-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    RenderOptions o = default_render_options();
    o.model_path = std::string(BRUSHLUME_ASSETS_DIR) + "/beachball.obj";
    if (c.brush) o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = true;
    o.orient = c.orient;
    o.strokes = 3000;
    o.frame_count = c.frames;
    o.width = c.width;
    o.height = c.height;
    o.speed[0] = 7.0f;
    o.speed[1] = 11.5f;
    o.quiet = true;
    std::vector<char> movies[2];
    const FrameOverlap modes[2] = {FrameOverlap::off, FrameOverlap::on};
    for (int m = 0; m < 2; ++m) {
        o.overlap = modes[m];
        o.output_path = dir + "/movie" + std::to_string(m) + ".avi";
        std::srand(1);  // the generator as a new process has it
        const TurntableResult r = render_turntable(o, nullptr);
        ASSERT_EQ(r.status, exit_ok) << r.error;
        EXPECT_EQ(r.frames_written, c.frames);
        movies[m] = file_bytes(o.output_path);
    }
    std::filesystem::remove_all(dir);
    ASSERT_GT(movies[0].size(), static_cast<size_t>(3 * c.width * c.height * c.frames));
    EXPECT_TRUE(movies[0] == movies[1]) << "the overlapped movie differs";
}

INSTANTIATE_TEST_SUITE_P(Cases, TurntableOverlap,
                         ::testing::Values(OverlapCase{"oriented_odd_size", true, true, 4, 203, 151},
                                           OverlapCase{"no_brush", false, false, 3, 160, 120},
                                           OverlapCase{"one_frame", true, true, 1, 97, 64}),
                         [](const ::testing::TestParamInfo<OverlapCase>& p) { return p.param.name; });

}  // namespace
