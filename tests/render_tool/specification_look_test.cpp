// The program's own look, byte for byte: the frames of movies of
// brushlume-render's turntable at the panel's stroke controls and a few
// others, drawn one frame after another and overlapped by GL's rasteriser,
// hashed together with the value the random generator gives next.  The
// checksums were made by the program before it had painting styles; the
// "Specification" style, and a run left at its defaults, must give them
// unchanged, random sequence included.  The kiosk's was made after the
// model's box came to set the framing and open surfaces came to be lit from
// both sides, which changed its pictures and not the ball's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "render_tool/turntable.h"
#include "movie_test_support.h"
#include "tests/render_tool/movie_frames.h"
#include "painterly/style_strokes.h"
#include "style/named_styles.h"
#include "tests/render_tool/turntable_models.h"

namespace {

struct LookCase {
    const char* name;
    bool exported;  // the kiosk a modelling tool exported, instead of the sample ball
    bool painterly, orient, brush;
    int strokes;
    float stroke_size, growth, jitter;
    int frames;
    int width, height;
    uint64_t checksum;  // of the movie's frames' bytes, then of the next rand value
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// FNV-1a, 64 bits.
uint64_t fnv1a(uint64_t hash, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

class SpecificationLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(SpecificationLook, MoviesAndRandomSequenceAreTheProgramsOwn) {
    const LookCase& c = GetParam();
    const ScratchDir scratch;
    const std::string& dir = scratch.path();
    RenderOptions o = default_render_options();
    o.model_path = turntable_model(c.exported, dir);
    ASSERT_FALSE(o.model_path.empty());
    if (c.brush) o.brush_path = std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga";
    o.painterly = c.painterly;
    // The "Specification" style with the case's stroke rows.
    const NamedStyle* specification = find_named_style("specification");
    ASSERT_NE(specification, nullptr);
    o.style = specification->settings;
    o.style.orient = c.orient;
    o.style.strokes = c.strokes;
    o.style.stroke_size = c.stroke_size;
    o.style.growth = c.growth;
    o.style.jitter = c.jitter;
    o.frame_count = c.frames;
    o.width = c.width;
    o.height = c.height;
    o.speed[0] = 7.0f;
    o.speed[1] = 9.5f;
    o.quiet = true;
    o.painter = PainterOption::gl;
    const FrameOverlap modes[2] = {FrameOverlap::off, FrameOverlap::on};
    for (const FrameOverlap mode : modes) {
        o.overlap = mode;
        o.output_path = dir + "/movie.avi";
        std::srand(1);  // the generator as a new process has it
        const TurntableResult r = render_turntable(o, nullptr);
        ASSERT_EQ(r.status, exit_ok) << r.error;
        const int next_random = std::rand();
        const std::vector<uint8_t> movie = movie_frame_bytes(o.output_path);
        ASSERT_EQ(movie.size(), static_cast<size_t>((3 * c.width + 3) / 4 * 4) * c.height * c.frames);
        uint64_t hash = fnv1a(0xcbf29ce484222325ull, movie.data(), movie.size());
        hash = fnv1a(hash, reinterpret_cast<const uint8_t*>(&next_random), sizeof next_random);
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
        EXPECT_EQ(hash, c.checksum) << (mode == FrameOverlap::on ? "overlapped" : "in turn") << ": " << text;
    }
}

// A run of nothing but the defaults is the panel's defaults' case.
TEST(SpecificationLook, ARunAtItsDefaultsPaintsTheProgramsOwnLook) {
    RenderOptions o = default_render_options();
    o.painterly = true;
    EXPECT_TRUE(paints_own_look(o.style));
    const NamedStyle* specification = find_named_style("specification");
    ASSERT_NE(specification, nullptr);
    EXPECT_TRUE(paints_own_look(specification->settings));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpecificationLook,
    ::testing::Values(
        LookCase{"panel_defaults", false, true, false, false, 1250, 0.15f, 0.5f, 0.02f, 3, 203, 151, 0x2fd87420e1d07af2ull},
        LookCase{"brush_oriented", false, true, true, true, 3000, 0.15f, 0.5f, 0.02f, 3, 160, 120, 0xa4aec6afe857c901ull},
        LookCase{"most_strokes", false, true, true, true, 20000, 0.15f, 0.5f, 0.02f, 2, 250, 300, 0x721ea0ca7cfa8dc9ull},
        LookCase{"small_grown_still", false, true, false, true, 5000, 0.04f, 2.0f, 0.0f, 2, 97, 64, 0xbf6092b596a3d736ull},
        LookCase{"exported_kiosk", true, true, true, true, 3000, 0.1f, 0.5f, 0.5f, 3, 181, 150, 0xf3f7df90e21ae52eull},
        LookCase{"plain_view", false, false, false, true, 1250, 0.15f, 0.5f, 0.02f, 2, 120, 90, 0x06b08aef55b5482bull}),
    [](const ::testing::TestParamInfo<LookCase>& p) { return p.param.name; });

}  // namespace
