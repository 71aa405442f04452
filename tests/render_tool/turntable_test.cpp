// Frames overlapped (the next frame planned while the GL draws the strokes
// of the one before, the next reference pictures in a second surface) are
// the frames drawn one after the other, as the window draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "render_tool/turntable.h"
#include "movie_test_support.h"
#include "tests/render_tool/movie_frames.h"
#include "tests/render_tool/turntable_models.h"

namespace {

struct OverlapCase {
    const char* name;
    bool exported;  // the kiosk a modelling tool exported, instead of the sample ball
    bool orient;
    bool brush;
    int frames;
    int width, height;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class TurntableOverlap : public ::testing::TestWithParam<std::tuple<OverlapCase, PainterOption>> {};

TEST_P(TurntableOverlap, GivesTheMovieOfFramesDrawnInTurn) {
    const OverlapCase& c = std::get<0>(GetParam());
    const ScratchDir scratch;
    const std::string& dir = scratch.path();
    RenderOptions o = default_render_options();
    o.model_path = turntable_model(c.exported, dir);
    ASSERT_FALSE(o.model_path.empty());
    if (c.brush) o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = true;
    o.style.orient = c.orient;
    o.style.strokes = 3000;
    o.frame_count = c.frames;
    o.width = c.width;
    o.height = c.height;
    o.speed[0] = 7.0f;
    o.speed[1] = 9.5f;
    o.quiet = true;
    o.painter = std::get<1>(GetParam());
    std::vector<uint8_t> movies[2];
    const FrameOverlap modes[2] = {FrameOverlap::off, FrameOverlap::on};
    for (int m = 0; m < 2; ++m) {
        o.overlap = modes[m];
        o.output_path = dir + "/movie" + std::to_string(m) + ".avi";
        std::srand(1);  // the generator as a new process has it
        const TurntableResult r = render_turntable(o, nullptr);
        ASSERT_EQ(r.status, exit_ok) << r.error;
        EXPECT_EQ(r.frames_written, c.frames);
        movies[m] = movie_frame_bytes(o.output_path);
    }
    // Rows of blue, green and red bytes, each padded to a multiple of 4.
    ASSERT_EQ(movies[0].size(), static_cast<size_t>((3 * c.width + 3) / 4 * 4 * c.height * c.frames));
    EXPECT_TRUE(movies[0] == movies[1]) << "the overlapped movie's frames differ";
    size_t lit = 0;  // a black movie would be equal for nothing
    for (uint8_t b : movies[0]) lit += b != 0;
    EXPECT_GT(lit, movies[0].size() / 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurntableOverlap,
                         ::testing::Combine(::testing::Values(OverlapCase{"oriented_odd_size", false, true, true, 4, 203, 151},
                                                              OverlapCase{"no_brush", false, false, false, 3, 160, 120},
                                                              OverlapCase{"one_frame", false, true, true, 1, 97, 64},
                                                              OverlapCase{"exported_kiosk", true, true, true, 3, 181, 150}),
                                            ::testing::Values(PainterOption::gl, PainterOption::cpu)),
                         [](const ::testing::TestParamInfo<std::tuple<OverlapCase, PainterOption>>& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == PainterOption::cpu ? "_cpu_painter" : "_gl_painter");
                         });

}  // namespace
