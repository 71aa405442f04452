// The CPU painter's frames against GL's (Mesa's software rasteriser) for the
// same strokes: within a few levels everywhere, most bytes the same, on
// the sample ball at the program's stroke cap and on a kiosk a modelling
// tool exported, at an odd size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "render_tool/turntable.h"
#include "movie_test_support.h"
#include "tests/render_tool/movie_frames.h"
#include "tests/render_tool/turntable_models.h"

namespace {

struct MatchCase {
    const char* name;
    bool exported;
    bool orient;
    int strokes;
    int width, height;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class PainterMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PainterMatch, CpuFramesAreGlFramesWithinFiveLevelsBarDepthTies) {
    const MatchCase& c = GetParam();
    const ScratchDir scratch;
    const std::string& dir = scratch.path();
    RenderOptions o = default_render_options();
    o.model_path = turntable_model(c.exported, dir);
    if (c.exported) {
        // Nearer than a load puts it (1.25 x its extent of 2200 mm), to fill the frame.
        o.has_translate = true;
        o.translate_z = 1300.0f;
        // Turned so that no face is seen head-on: the anchors of such a face
        // share one depth, and which of them show is then a matter of
        // rounding, which each painter does its own way.
        o.angles[0] = 20.0f;
        o.angles[1] = 35.0f;
    }
    o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = true;
    o.style.orient = c.orient;
    o.style.strokes = c.strokes;
    o.frame_count = 2;
    o.width = c.width;
    o.height = c.height;
    o.speed[1] = 25.0f;
    o.quiet = true;
    std::vector<uint8_t> movies[2];
    const PainterOption painters[2] = {PainterOption::gl, PainterOption::cpu};
    for (int m = 0; m < 2; ++m) {
        o.painter = painters[m];
        o.output_path = dir + "/movie" + std::to_string(m) + ".avi";
        std::srand(1);
        const TurntableResult r = render_turntable(o, nullptr);
        ASSERT_EQ(r.status, exit_ok) << r.error;
        movies[m] = movie_frame_bytes(o.output_path);
    }
    ASSERT_EQ(movies[0].size(), movies[1].size());
    // Rows of blue, green and red bytes, each padded to a multiple of 4.
    ASSERT_EQ(movies[0].size(), static_cast<size_t>((3 * c.width + 3) / 4 * 4 * c.height * 2));
    size_t histogram[256] = {};
    size_t lit = 0;
    for (size_t i = 0; i < movies[0].size(); ++i) {
        ++histogram[std::abs(movies[0][i] - movies[1][i])];
        lit += movies[1][i] != 0;
    }
    std::string counts;
    for (int d = 0; d < 256; ++d)
        if (histogram[d]) counts += " " + std::to_string(d) + ":" + std::to_string(histogram[d]);
    RecordProperty("difference_histogram", counts);
    // Strokes at the same depth tie in one painter and not always in the
    // other: a few pixels may show the other stroke.
    size_t far_apart = 0;
    for (int d = 6; d < 256; ++d) far_apart += histogram[d];
    EXPECT_LE(far_apart, movies[0].size() / 100000) << "bytes more than 5 levels apart; all:" << counts;
    EXPECT_GT(histogram[0], movies[0].size() * 9 / 10) << counts;
    EXPECT_GT(lit, movies[0].size() / 10) << "the frames show almost nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, PainterMatch,
                         ::testing::Values(MatchCase{"sample_ball", false, false, 20000, 500, 600},
                                           MatchCase{"exported_kiosk_oriented", true, true, 6000, 333, 251}),
                         [](const ::testing::TestParamInfo<MatchCase>& p) { return std::string(p.param.name); });

}  // namespace
