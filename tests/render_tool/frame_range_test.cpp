// A range of a turntable run (--first-frame K --frame-count N) gives the
// whole run's frames K to K + N - 1 byte for byte, the frames before K
// replayed rather than drawn; and range movies joined give the whole run's
// movie byte for byte, past the AVI's OpenDML switch too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "movie/avi_reader.h"
#include "movie_test_support.h"
#include "render_tool/join.h"
#include "render_tool/turntable.h"
#include "style/named_styles.h"

namespace {

std::vector<std::vector<uint8_t>> movie_frames(const std::string& path, uint32_t* start = nullptr) {
    AviMovie movie;
    std::string why;
    std::vector<std::vector<uint8_t>> frames;
    EXPECT_TRUE(open_avi_movie(path, movie, why)) << path << ": " << why;
    if (start) *start = movie.start;
    for (size_t k = 0; k < movie.frames.size(); ++k) {
        std::vector<uint8_t> frame;
        EXPECT_TRUE(read_avi_frame(movie, k, frame, why)) << why;
        frames.push_back(frame);
    }
    close_avi_movie(movie);
    return frames;
}

// Whether two files hold the same bytes, read a block at a time.
bool same_bytes(const std::string& a, const std::string& b) {
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa != nullptr && fb != nullptr;
    std::vector<uint8_t> ba(1 << 20), bb(1 << 20);
    while (same) {
        const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        same = na == nb && std::equal(ba.begin(), ba.begin() + long(na), bb.begin());
        if (na == 0) break;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// A run as a new process starts it: the generator in its first state.
void render(const RenderOptions& options) {
    std::srand(1);
    const TurntableResult r = render_turntable(options, nullptr);
    ASSERT_EQ(r.status, exit_ok) << r.error;
    ASSERT_EQ(r.frames_written, frames_in_range(options));
}

// The painterly ball with a brush, a jitter large enough that a generator
// one value off moves every stroke, and a turn about all three axes.
RenderOptions painted_ball(const std::string& output, bool orient, int width, int height, int frames) {
    RenderOptions o = default_render_options();
    o.model_path = std::string(BRUSHLUME_ASSETS_DIR) + "/beachball.obj";
    o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = true;
    o.style.orient = orient;
    o.style.strokes = 1500;
    o.style.jitter = 0.2f;
    o.speed[0] = 7.0f;
    o.speed[1] = 9.5f;
    o.speed[2] = 3.3f;
    o.angles[1] = 0.1f;  // angles whose float sums differ from K x the speed
    o.frame_count = frames;
    o.width = width;
    o.height = height;
    o.quiet = true;
    o.output_path = output;
    return o;
}

struct RangeConfig {
    const char* name;
    bool orient;
    int width, height;  // one width with row filler, one without
    PainterOption painter = PainterOption::by_renderer;
    bool painterly = true;  // false: the plain view, which draws no random value
    // A named style in place of the stroke rows above, with its steady
    // strokes or, as a style file may ask, without them.
    const char* style = nullptr;
    bool steady = true;
};

void PrintTo(const RangeConfig& c, std::ostream* os) { *os << c.name; }

class FrameRange : public ::testing::TestWithParam<RangeConfig> {};

constexpr int run_frames = 24;

TEST_P(FrameRange, EveryRangeGivesTheWholeRunsFrames) {
    const RangeConfig& c = GetParam();
    const ScratchDir scratch;
    RenderOptions whole_options = painted_ball(scratch.file("whole.avi"), c.orient, c.width, c.height, run_frames);
    whole_options.painter = c.painter;
    whole_options.painterly = c.painterly;
    if (c.style) {
        const NamedStyle* named = find_named_style(c.style);
        ASSERT_NE(named, nullptr);
        whole_options.style = named->settings;
        whole_options.style.strokes = 1500;
        whole_options.style.steady = c.steady;
    }
    render(whole_options);
    const std::vector<std::vector<uint8_t>> whole = movie_frames(whole_options.output_path);
    ASSERT_EQ(whole.size(), size_t(run_frames));
    // Neighbouring frames differ, so a range off by one frame is seen.
    for (int k = 1; k < run_frames; ++k) ASSERT_NE(whole[k], whole[k - 1]) << k;

    struct Range {
        int first, count;
    };
    const Range ranges[] = {{0, 5}, {1, 3}, {17, 7}, {run_frames - 1, 1}, {9, 1}, {0, run_frames}};
    for (const Range& r : ranges) {
        SCOPED_TRACE("frames " + std::to_string(r.first) + " to " + std::to_string(r.first + r.count - 1));
        RenderOptions o = whole_options;
        o.first_frame = r.first;
        o.range_count = r.count;
        o.output_path = scratch.file("range.avi");
        render(o);
        uint32_t start = 0;
        const std::vector<std::vector<uint8_t>> range = movie_frames(o.output_path, &start);
        EXPECT_EQ(start, uint32_t(r.first));
        ASSERT_EQ(range.size(), size_t(r.count));
        for (int k = 0; k < r.count; ++k) EXPECT_TRUE(range[k] == whole[r.first + k]) << "frame " << r.first + k;
        if (r.count == run_frames) {
            EXPECT_TRUE(same_bytes(o.output_path, whole_options.output_path));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRange,
                         ::testing::Values(RangeConfig{"plain_strokes_odd_width", false, 161, 120},
                                           RangeConfig{"oriented_odd_width", true, 161, 120},
                                           RangeConfig{"plain_strokes", false, 96, 72},
                                           RangeConfig{"oriented", true, 96, 72},
                                           RangeConfig{"gl_painter", true, 161, 120, PainterOption::gl},
                                           RangeConfig{"cpu_painter", false, 96, 72, PainterOption::cpu},
                                           RangeConfig{"plain_view", false, 161, 120, PainterOption::by_renderer,
                                                       false},
                                           RangeConfig{"layered_steady_style", true, 161, 120,
                                                       PainterOption::by_renderer, true, "impressionist"},
                                           RangeConfig{"layered_style_drawing_random_values", true, 96, 72,
                                                       PainterOption::by_renderer, true, "impressionist", false}),
                         [](const ::testing::TestParamInfo<RangeConfig>& p) { return p.param.name; });

// The overlapped frames (the next planned while GL draws the one before)
// start from the same replayed state.
TEST(FrameRange, OverlappedFramesStartFromTheReplayedState) {
    const ScratchDir scratch;
    RenderOptions o = painted_ball(scratch.file("whole.avi"), true, 97, 64, 12);
    o.overlap = FrameOverlap::off;
    render(o);
    const std::vector<std::vector<uint8_t>> whole = movie_frames(o.output_path);
    o.overlap = FrameOverlap::on;
    o.first_frame = 5;
    o.range_count = 4;
    o.output_path = scratch.file("range.avi");
    render(o);
    const std::vector<std::vector<uint8_t>> range = movie_frames(o.output_path);
    ASSERT_EQ(range.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(range[k] == whole[5 + k]) << "frame " << 5 + k;
}

// Regression: an AVI's checkpoint indexes came once a second, so a run
// whose frames came slower wrote its frames with indexes between them where
// a faster one had none, and two movies of the same frames differed.
TEST(FrameRange, MoviesOfTheSameFramesAreTheSameWhateverTheirPace) {
    const ScratchDir scratch;
    RenderOptions o = painted_ball(scratch.file("fast.avi"), false, 96, 72, 4);
    render(o);
    const std::string fast = o.output_path;
    o.output_path = scratch.file("slow.avi");
    std::srand(1);
    const TurntableResult r = render_turntable(o, [](int done, int, double) {
        if (done < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    });
    ASSERT_EQ(r.status, exit_ok) << r.error;
    EXPECT_TRUE(same_bytes(o.output_path, fast));
}

// The first frame of the AVI's second RIFF ('AVIX'): the frames whose data
// lies before it are in the first.
size_t first_frame_past_switch(const std::string& path) {
    const std::vector<uint8_t> head = [&] {
        std::vector<uint8_t> bytes(8);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(std::fread(bytes.data(), 1, 8, f), 8u);
        std::fclose(f);
        return bytes;
    }();
    const uint64_t riff_bytes = uint64_t(head[4]) | uint64_t(head[5]) << 8 | uint64_t(head[6]) << 16 |
                                uint64_t(head[7]) << 24;
    AviMovie movie;
    std::string why;
    EXPECT_TRUE(open_avi_movie(path, movie, why)) << why;
    size_t k = 0;
    while (k < movie.frames.size() && movie.frames[k] < 8 + riff_bytes) ++k;
    close_avi_movie(movie);
    return k;
}

// A run whose movie passes 1 GiB: ranges that cut it at its OpenDML switch
// give the whole run's frames, and the range movies joined are the whole
// run's movie, byte for byte.
TEST(FrameRange, RangesAcrossTheOpenDmlSwitchJoinToTheWholeMovie) {
    const ScratchDir scratch;
    // 1920 x 1080 frames take 6220800 bytes: 172 fit in the first GiB.
    const int frames = 176;
    RenderOptions whole_options = painted_ball(scratch.file("whole.avi"), false, 1920, 1080, frames);
    whole_options.style.strokes = 60;
    whole_options.brush_path.clear();
    render(whole_options);
    const size_t switch_frame = first_frame_past_switch(whole_options.output_path);
    ASSERT_GT(switch_frame, 100u);
    ASSERT_LT(switch_frame, size_t(frames - 2));
    const int cuts[] = {0, int(switch_frame) - 1, int(switch_frame) + 1, frames};
    JoinOptions join;
    for (int r = 0; r + 1 < 4; ++r) {
        RenderOptions o = whole_options;
        o.first_frame = cuts[r];
        o.range_count = cuts[r + 1] - cuts[r];
        o.output_path = scratch.file("range" + std::to_string(r) + ".avi");
        render(o);
        join.sources.push_back(o.output_path);
    }
    {
        // The range across the switch, frame by frame against the whole run.
        AviMovie whole, range;
        std::string why;
        ASSERT_TRUE(open_avi_movie(whole_options.output_path, whole, why)) << why;
        ASSERT_TRUE(open_avi_movie(join.sources[1], range, why)) << why;
        ASSERT_EQ(range.frames.size(), 2u);
        std::vector<uint8_t> a, b;
        for (size_t k = 0; k < 2; ++k) {
            ASSERT_TRUE(read_avi_frame(whole, switch_frame - 1 + k, a, why) && read_avi_frame(range, k, b, why));
            EXPECT_TRUE(a == b) << "frame " << switch_frame - 1 + k;
        }
        close_avi_movie(whole);
        close_avi_movie(range);
    }
    join.output_path = scratch.file("joined.avi");
    join.frame_count = frames;
    const JoinResult joined = join_movie(join, nullptr);
    ASSERT_EQ(joined.status, exit_ok) << joined.error;
    EXPECT_EQ(joined.frames_written, frames);
    EXPECT_TRUE(same_bytes(join.output_path, whole_options.output_path));
}

}  // namespace
