// Every named painting style in brushlume-render's turntable: the sample
// ball and the exported kiosk (millimetres, off the origin, several
// materials) painted at an odd size without error, frames drawn in turn and
// overlapped the same (GL's frame reads its canvas back between layers, the
// CPU painter's reads its own picture), a still model's frames the same, and
// each style a picture of its own, with either painter.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "picture_file/png_frame.h"
#include "render_tool/turntable.h"
#include "movie_test_support.h"
#include "style/named_styles.h"
#include "tests/render_tool/turntable_models.h"

namespace {

struct Frames {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> pictures;  // RGB, bottom row first
};

// `frames` frames of `style` painted from `model`, as PNG files read back.
Frames render(const StyleSettings& style, const std::string& model, const ScratchDir& scratch, FrameOverlap overlap,
              float speed, int frames, const std::string& name, PainterOption painter) {
    RenderOptions o = default_render_options();
    o.painter = painter;
    o.model_path = model;
    o.painterly = true;
    o.style = style;
    o.width = 181;
    o.height = 150;
    o.frame_count = frames;
    o.angles[0] = 20.0f;
    o.angles[1] = 30.0f;
    o.speed[0] = 0.0f;
    o.speed[1] = speed;
    o.speed[2] = 0.0f;
    o.overlap = overlap;
    o.quiet = true;
    o.output_kind = OutputKind::png_frames;
    o.output_path = scratch.file(name + "%d.png");
    std::srand(1);
    const TurntableResult r = render_turntable(o, nullptr);
    Frames out;
    EXPECT_EQ(r.status, exit_ok) << r.error;
    if (r.status != exit_ok) return out;
    EXPECT_EQ(r.frames_written, frames);
    for (int k = 0; k < frames; ++k) {
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(read_png_frame(scratch.file(name + std::to_string(k) + ".png"), &out.width, &out.height, rgb));
        out.pictures.push_back(rgb);
    }
    return out;
}

// Pixels unlike the picture's corner (the canvas there): the model painted.
size_t painted_pixels(const std::vector<uint8_t>& rgb) {
    size_t n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        n += std::abs(rgb[i] - rgb[0]) + std::abs(rgb[i + 1] - rgb[1]) + std::abs(rgb[i + 2] - rgb[2]) > 30;
    return n;
}

struct ModelCase {
    const char* name;
    bool exported;
    PainterOption painter;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class StyleTurntable : public ::testing::TestWithParam<ModelCase> {};

TEST_P(StyleTurntable, EveryStylePaintsItsOwnPictureTheSameInTurnAndOverlapped) {
    const ScratchDir scratch;
    const std::string model = turntable_model(GetParam().exported, scratch.path());
    const PainterOption painter = GetParam().painter;
    ASSERT_FALSE(model.empty());
    std::vector<std::vector<uint8_t>> firsts;
    for (int s = 1; s < named_style_count; ++s) {
        const NamedStyle& named = named_styles()[s];
        SCOPED_TRACE(named.key);
        const Frames in_turn = render(named.settings, model, scratch, FrameOverlap::off, 4.0f, 3, "t", painter);
        const Frames overlapped = render(named.settings, model, scratch, FrameOverlap::on, 4.0f, 3, "o", painter);
        ASSERT_EQ(in_turn.pictures.size(), 3u);
        ASSERT_EQ(in_turn.width, 181);
        ASSERT_EQ(in_turn.height, 150);
        EXPECT_TRUE(in_turn.pictures == overlapped.pictures) << "the overlapped frames differ";
        for (const std::vector<uint8_t>& p : in_turn.pictures)
            EXPECT_GT(painted_pixels(p), p.size() / 3 / 40) << "the model hardly shows";
        EXPECT_NE(in_turn.pictures[0], in_turn.pictures[1]) << "the model did not turn";
        const Frames still = render(named.settings, model, scratch, FrameOverlap::off, 0.0f, 2, "s", painter);
        ASSERT_EQ(still.pictures.size(), 2u);
        EXPECT_EQ(still.pictures[0], still.pictures[1]) << "steady strokes moved on a still model";
        EXPECT_EQ(still.pictures[0], in_turn.pictures[0]) << "the first frame depends on the speed";
        for (const std::vector<uint8_t>& other : firsts) EXPECT_NE(in_turn.pictures[0], other);
        firsts.push_back(in_turn.pictures[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, StyleTurntable,
                         ::testing::Values(ModelCase{"sample_ball_gl", false, PainterOption::gl},
                                           ModelCase{"sample_ball_cpu", false, PainterOption::cpu},
                                           ModelCase{"exported_kiosk_gl", true, PainterOption::gl},
                                           ModelCase{"exported_kiosk_cpu", true, PainterOption::cpu}),
                         [](const ::testing::TestParamInfo<ModelCase>& p) { return p.param.name; });

}  // namespace
