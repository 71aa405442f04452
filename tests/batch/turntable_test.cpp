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

// A box as other tools write one: off the origin, in other units, two
// materials of plain colour, quads with a normal per face.
void write_off_origin_box(const std::string& dir) {
    std::ofstream mtl(dir + "/box.mtl");
    mtl << "newmtl red\nKd 0.9 0.1 0.1\nnewmtl blue\nKd 0.1 0.2 0.9\n";
    std::ofstream obj(dir + "/box.obj");
    obj << "mtllib box.mtl\n";
    for (int i = 0; i < 8; ++i)
        obj << "v " << 30 + 40 * (i & 1) << ' ' << -20 + 40 * ((i >> 1) & 1) << ' ' << 10 + 40 * (i >> 2) << '\n';
    obj << "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        << "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
        << "usemtl red\nf 1/1/1 3/2/1 4/3/1 2/4/1\nf 5/1/2 6/2/2 8/3/2 7/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
        << "usemtl blue\nf 3/1/4 7/2/4 8/3/4 4/4/4\nf 1/1/5 5/2/5 7/3/5 3/4/5\nf 2/1/6 4/2/6 8/3/6 6/4/6\n";
}

struct OverlapCase {
    const char* name;
    bool box;  // the box above instead of the sample ball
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
    if (c.box) {
        write_off_origin_box(dir);
        o.model_path = dir + "/box.obj";
    }
    if (c.brush) o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = true;
    o.orient = c.orient;
    o.strokes = 3000;
    o.frame_count = c.frames;
    o.width = c.width;
    o.height = c.height;
    o.speed[0] = 7.0f;
    o.speed[1] = 9.5f;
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
    size_t lit = 0;  // a black movie would be equal for nothing
    for (char b : movies[0]) lit += b != 0;
    EXPECT_GT(lit, movies[0].size() / 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurntableOverlap,
                         ::testing::Values(OverlapCase{"oriented_odd_size", false, true, true, 4, 203, 151},
                                           OverlapCase{"no_brush", false, false, false, 3, 160, 120},
                                           OverlapCase{"one_frame", false, true, true, 1, 97, 64},
                                           OverlapCase{"off_origin_box", true, true, true, 3, 181, 150}),
                         [](const ::testing::TestParamInfo<OverlapCase>& p) { return p.param.name; });

}  // namespace
