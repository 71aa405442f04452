/*
 * Checks the colour arithmetic of a stroke: the trip through hue, saturation and value, the random
 * shift of each, and the opacity picked between two bounds. The random numbers are passed in as
 * arguments, so each case fixes them and no generator is seeded. Colours that go through the
 * conversion are compared within 1e-5, while a zero jitter must give back the very same floats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "painterly/stroke_colour.h"

namespace {

TEST(StrokeColour, NoJitterKeepsTheColourBitForBit) {
    const StrokeColour c{0.123f, 0.456f, 0.789f};
    // The u values lie away from 0.5, so it is the zero amounts that must leave the colour alone.
    const StrokeColour j = jitter_colour(c, 0, 0, 0, 0.9f, 0.1f, 0.7f);
    EXPECT_EQ(j.red, c.red);
    EXPECT_EQ(j.green, c.green);
    EXPECT_EQ(j.blue, c.blue);
}

TEST(StrokeColour, HueSaturationAndValueGoBackToTheSameColour) {
    // Grey has no saturation and black no value either, which leaves their hue arbitrary; the
    // colour that comes back must still match.
    for (const StrokeColour c : {StrokeColour{1, 0, 0}, StrokeColour{0.2f, 0.7f, 0.3f}, StrokeColour{0.9f, 0.5f, 0.95f},
                                 StrokeColour{0.4f, 0.4f, 0.4f}, StrokeColour{0, 0, 0}}) {
        float h, s, v;
        rgb_to_hsv(c, &h, &s, &v);
        const StrokeColour back = hsv_to_rgb(h, s, v);
        EXPECT_NEAR(back.red, c.red, 1e-5f);
        EXPECT_NEAR(back.green, c.green, 1e-5f);
        EXPECT_NEAR(back.blue, c.blue, 1e-5f);
    }
}

struct JitterCase {
    const char* name;
    StrokeColour colour;
    float hue_jitter, saturation_jitter, value_jitter;
    float u_hue, u_saturation, u_value;
    StrokeColour expected;
};

void PrintTo(const JitterCase& c, std::ostream* os) { *os << c.name; }

class ColourJitter : public ::testing::TestWithParam<JitterCase> {};

TEST_P(ColourJitter, MovesEachOfHueSaturationAndValueByItsShare) {
    const JitterCase& c = GetParam();
    const StrokeColour j = jitter_colour(c.colour, c.hue_jitter, c.saturation_jitter, c.value_jitter, c.u_hue,
                                         c.u_saturation, c.u_value);
    EXPECT_NEAR(j.red, c.expected.red, 1e-5f);
    EXPECT_NEAR(j.green, c.expected.green, 1e-5f);
    EXPECT_NEAR(j.blue, c.expected.blue, 1e-5f);
}

// Hue wraps round, while value and saturation stop at their limits: 0.8 + 0.5 is held at 1, and
// 0.25 - 0.5 at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourJitter,
    ::testing::Values(
        // A third of a turn from red is green: hue jitter 2/3 at u = 1.
        JitterCase{"hue_third_turn", {1, 0, 0}, 2.0f / 3.0f, 0, 0, 1.0f, 0.5f, 0.5f, {0, 1, 0}},
        // Back the other way past 0: blue.
        JitterCase{"hue_wraps_below_zero", {1, 0, 0}, 2.0f / 3.0f, 0, 0, 0.0f, 0.5f, 0.5f, {0, 0, 1}},
        JitterCase{"value_down_by_a_quarter", {0.8f, 0.4f, 0.0f}, 0, 0, 0.5f, 0.5f, 0.5f, 0.0f, {0.55f, 0.275f, 0}},
        JitterCase{"value_kept_at_most_one", {0.8f, 0.4f, 0.0f}, 0, 0, 1.0f, 0.5f, 0.5f, 1.0f, {1, 0.5f, 0}},
        JitterCase{"saturation_halved", {0.8f, 0.4f, 0.0f}, 0, 1.0f, 0, 0.5f, 0.0f, 0.5f, {0.8f, 0.6f, 0.4f}},
        JitterCase{"saturation_kept_at_least_zero", {0.8f, 0.7f, 0.6f}, 0, 1.0f, 0, 0.5f, 0.0f, 0.5f,
                   {0.8f, 0.8f, 0.8f}},
        JitterCase{"grey_keeps_its_hue_free", {0.5f, 0.5f, 0.5f}, 0.5f, 0, 0, 1.0f, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<JitterCase>& p) { return p.param.name; });

TEST(StrokeOpacity, RunsFromTheSmallerBoundToTheLargerWithinZeroAndOne) {
    EXPECT_FLOAT_EQ(stroke_opacity(0.4f, 0.8f, 0.0f), 0.4f);
    EXPECT_FLOAT_EQ(stroke_opacity(0.4f, 0.8f, 0.5f), 0.6f);
    EXPECT_FLOAT_EQ(stroke_opacity(0.8f, 0.4f, 0.5f), 0.6f) << "bounds given the wrong way round";
    EXPECT_FLOAT_EQ(stroke_opacity(1.0f, 1.0f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(stroke_opacity(0.0f, 0.0f, 0.3f), 0.0f);
}

}  // namespace
