/*
 * Checks how a stroke gets its pixel, its look and its corners. A window position is first turned
 * into a pixel or refused; the pixel then selects the colour from the smoothed image and the
 * growth from the lit image, while two values from rand() give the jitter; the corners are laid
 * out from jitter and size. The random generator is shared state, so the order and number of draws
 * are tested along with the results. Many comparisons are exact, with expected values computed the
 * same way or exactly representable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "painterly/stroke_attributes.h"

namespace {

// The expected px and py count only when drawn is true; in the refused cases they are fillers.
struct PixelCase {
    double wx, wy;
    bool drawn;
    int px, py;
};

// GoogleTest finds this overload through the type's namespace and names a failing case by its
// position instead of dumping its bytes.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << "at " << c.wx << ", " << c.wy; }

class StrokePixel : public ::testing::TestWithParam<PixelCase> {};

// A 10 x 8 picture: strictly between 0 and 9 across, 0 and 7 up.
TEST_P(StrokePixel, StrictlyInsideAndTruncated) {
    const PixelCase c = GetParam();
    // No pixel is negative, so -7 still standing after a refusal shows that the outputs were not
    // written.
    int px = -7, py = -7;
    EXPECT_EQ(stroke_pixel(c.wx, c.wy, 10, 8, &px, &py), c.drawn);
    if (c.drawn) {
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    } else {
        EXPECT_EQ(px, -7);
        EXPECT_EQ(py, -7);
    }
}

// Comparisons with NaN are false. A test for being inside refuses it by itself, while a test for
// being outside, such as x <= 0 or x >= 9, would let it through.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Both limits are exclusive: 9.0 is refused although the picture has a column 9, and 8.999 is cut
// to 8. The 0, 3, 7 and 9 cases each put one coordinate exactly on a limit.
INSTANTIATE_TEST_SUITE_P(
    Positions, StrokePixel,
    ::testing::Values(PixelCase{0.5, 0.5, true, 0, 0}, PixelCase{0.0, 3.0, false, 0, 0},
                      PixelCase{3.0, 0.0, false, 0, 0}, PixelCase{9.0, 3.0, false, 0, 0},
                      PixelCase{3.0, 7.0, false, 0, 0}, PixelCase{8.999, 6.999, true, 8, 6},
                      PixelCase{12.0, 3.0, false, 0, 0}, PixelCase{-0.5, 3.0, false, 0, 0},
                      PixelCase{4.7, 2.2, true, 4, 2}, PixelCase{nan, 3.0, false, 0, 0},
                      PixelCase{3.0, nan, false, 0, 0}));

TEST(StrokePixel, EmptyPictureHasNoInside) {
    // With width 0 the upper limit is -1, so 0.5 cannot lie below it. In the second call the
    // height alone would do, and the width must still refuse.
    int px, py;
    EXPECT_FALSE(stroke_pixel(0.5, 0.5, 0, 0, &px, &py));
    EXPECT_FALSE(stroke_pixel(0.5, 0.5, 0, 100, &px, &py));
}

struct JitterCase {
    float jitter;
    int random;
    float expected;
};

void PrintTo(const JitterCase& c, std::ostream* os) { *os << "jitter " << c.jitter << " random " << c.random; }

class Jitter : public ::testing::TestWithParam<JitterCase> {};

// The random value is taken modulo 200 and spread from -jitter / 2 upward, never quite reaching
// +jitter / 2: with jitter 1, 199 gives 0.995 - 0.5 = 0.495 and 200 wraps round to -0.5. With
// jitter 2, 150 gives 2 * (0.75 - 0.5) = 0.5.
TEST_P(Jitter, TwoHundredStepsAcrossTheJitter) {
    EXPECT_EQ(jitter_offset(GetParam().jitter, GetParam().random), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Jitter,
                         ::testing::Values(JitterCase{1.0f, 0, -0.5f}, JitterCase{1.0f, 100, 0.0f},
                                           JitterCase{1.0f, 199, 0.495f}, JitterCase{1.0f, 200, -0.5f},
                                           JitterCase{2.0f, 150, 0.5f}, JitterCase{0.0f, 12345, 0.0f},
                                           JitterCase{0.02f, 0, -0.01f},
                                           JitterCase{0.02f, 1, static_cast<float>(0.02f * (1 / 200.0 - 0.5))}));

// A 3 x 2 picture whose smoothed and lit images differ from the colour image,
// so each attribute shows which image it came from.
FrameImages two_row_images() {
    FrameImages images;
    images.width = 3;
    images.height = 2;
    // The colour image is 9 throughout, so a colour wrongly taken from it would be 9 / 255, a
    // value no test expects.
    images.color_image.assign(24, 9);
    images.smoothed_image.assign(24, 0);
    images.lit_image.assign(24, 0);
    // Pixel (1, 1), index 4.
    const uint8_t smoothed[4] = {255, 51, 0, 7};
    // Pixel index 4 starts at byte 4 * 4 = 16.
    for (int k = 0; k < 4; ++k) images.smoothed_image[16 + k] = smoothed[k];
    for (int k = 0; k < 3; ++k) images.lit_image[16 + k] = 255;
    // Pixel (2, 0), index 2: half lit.
    images.lit_image[8] = 255;
    // The channels differ on purpose: 255 + 0 + 127 = 382 of 765, so a brightness taken from one
    // channel alone would give another growth.
    images.lit_image[9] = 0;
    images.lit_image[10] = 127;
    return images;
}

StrokeControls controls(float jitter, float base_size, float growth) {
    StrokeControls c;
    c.jitter = jitter;
    c.base_size = base_size;
    c.growth = growth;
    return c;
}

TEST(StrokeAttributes, ColourFromTheSmoothedImageAtTheStrokePixel) {
    const FrameImages images = two_row_images();
    const StrokeAttributes s = stroke_attributes(images, 1, 1, controls(0.0f, 0.1f, 0.0f), 2.0f);
    EXPECT_EQ(s.red, 1.0f);
    // Divided in double and then narrowed, so that the exact comparison holds.
    EXPECT_EQ(s.green, static_cast<float>(51 / 255.0));
    EXPECT_EQ(s.blue, 0.0f);
}

struct GrowthCase {
    int px, py;
    float growth;
    float expected_scale;
};

void PrintTo(const GrowthCase& c, std::ostream* os) {
    *os << "pixel " << c.px << ", " << c.py << " growth " << c.growth;
}

class Growth : public ::testing::TestWithParam<GrowthCase> {};

// Brightness is the lit image's (R + G + B) / 765: growth 2 triples a stroke
// on a fully lit pixel and leaves one on a black pixel at its base side.
TEST_P(Growth, GrowsWithTheLitImagesBrightness) {
    // The scale is 1 + growth * brightness: pixel (1, 1) is fully lit and gives 1 + 2 * 1 = 3,
    // black (0, 0) gives 1, and (2, 0) gives 1 + 382 / 765, about 1.5.
    const GrowthCase c = GetParam();
    const FrameImages images = two_row_images();
    const StrokeAttributes s = stroke_attributes(images, c.px, c.py, controls(0.0f, 0.15f, c.growth), 2.0f);
    EXPECT_FLOAT_EQ(s.growth_scale, c.expected_scale);
    // The size is the base size times the last argument, here 0.15 * 2, whatever the growth; the
    // growth is handed on separately in growth_scale.
    EXPECT_EQ(s.size, 0.15f * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Pixels, Growth,
                         ::testing::Values(GrowthCase{1, 1, 2.0f, 3.0f}, GrowthCase{0, 0, 2.0f, 1.0f},
                                           GrowthCase{1, 1, 0.0f, 1.0f}, GrowthCase{2, 0, 1.0f, 1.0f + 382.0f / 765},
                                           GrowthCase{1, 1, 0.5f, 1.5f}));

TEST(StrokeAttributes, ConsumesTwoRandomValuesXFirst) {
    const FrameImages images = two_row_images();
    // Seeding twice with the same value repeats the sequence, so the values the call will draw are
    // known beforehand.
    std::srand(1);
    const int first = std::rand();
    const int second = std::rand();
    const int third = std::rand();
    std::srand(1);
    const StrokeAttributes s = stroke_attributes(images, 1, 1, controls(1.0f, 0.1f, 0.0f), 1.0f);
    // Drawn straight after the call: if it equals the third value, the call took exactly two, no
    // more and no fewer.
    const int next = std::rand();
    EXPECT_EQ(s.jitter_x, jitter_offset(1.0f, first));
    EXPECT_EQ(s.jitter_y, jitter_offset(1.0f, second));
    EXPECT_EQ(next, third);
}

// Jitter 0 centres the stroke but still takes its two values.
TEST(StrokeAttributes, ZeroJitterStillConsumesTwoValues) {
    // Because the number of draws does not depend on the jitter, setting it to 0 leaves the random
    // values of whatever draws next unchanged.
    const FrameImages images = two_row_images();
    std::srand(1);
    std::rand();
    std::rand();
    const int third = std::rand();
    std::srand(1);
    const StrokeAttributes s = stroke_attributes(images, 1, 1, controls(0.0f, 0.1f, 0.0f), 1.0f);
    const int next = std::rand();
    EXPECT_EQ(s.jitter_x, 0.0f);
    EXPECT_EQ(s.jitter_y, 0.0f);
    EXPECT_EQ(next, third);
}

// The size is the full side, half of it to either way of the centre: x is 0.25 - 0.5 = -0.25 and
// 0.25 + 0.5 = 0.75, y is -0.5 - 0.5 = -1 and -0.5 + 0.5 = 0. The texture coordinates must follow
// the same corner order, from lower left to upper left, or the brush would appear turned or
// mirrored.
TEST(StrokeCorners, SquareAroundTheJitteredCentreCounterClockwise) {
    StrokeAttributes s;
    s.jitter_x = 0.25f;
    s.jitter_y = -0.5f;
    s.size = 1.0f;
    float x[4], y[4];
    stroke_corners(s, x, y);
    const float ex[4] = {-0.25f, 0.75f, 0.75f, -0.25f};
    const float ey[4] = {-1.0f, -1.0f, 0.0f, 0.0f};
    const float es[4] = {0, 1, 1, 0};
    const float et[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(x[k], ex[k]) << k;
        EXPECT_EQ(y[k], ey[k]) << k;
        EXPECT_EQ(stroke_tex_s[k], es[k]) << k;
        EXPECT_EQ(stroke_tex_t[k], et[k]) << k;
    }
}

// With no size the four corners fall together on the jittered centre. Only jitter_x is set; the 0
// expected for y rests on the default of jitter_y.
TEST(StrokeCorners, ZeroSizeHasNoArea) {
    StrokeAttributes s;
    s.jitter_x = 0.1f;
    s.size = 0.0f;
    float x[4], y[4];
    stroke_corners(s, x, y);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(x[k], 0.1f);
        EXPECT_EQ(y[k], 0.0f);
    }
}

}  // namespace
