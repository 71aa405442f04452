/*
 * Small smoothed images go through build_edge_field, and the luminance, gradients and edge mask it
 * leaves in the same FrameImages are compared exactly. Most pictures are grey, so luminance equals
 * the pixel value and each expected gradient is a plain difference from the left or lower
 * neighbour. The parameterised suites cover the colour weights and the threshold at a vertical
 * step. The single tests cover rows, diagonals, borders, and flat and empty images.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>

#include "painterly/edge_field.h"
#include "painterly/frame_images.h"

namespace {

// A smoothed image of grey values, given per pixel; luminance of grey v is v.
FrameImages grey(int width, int height, int (*value)(int x, int y)) {
    FrameImages images;
    images.width = width;
    images.height = height;
    // Filling with 255 also sets the alpha bytes, which the loop below leaves alone. The callback
    // is a plain function pointer, so lambdas passed here cannot capture, and it runs once per
    // channel, three times a pixel.
    images.smoothed_image.assign(4 * static_cast<size_t>(width) * height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                images.smoothed_image[4 * (static_cast<size_t>(y) * width + x) + k] =
                    static_cast<uint8_t>(value(x, y));
    return images;
}

struct LuminanceCase {
    uint8_t r, g, b;
    float expected;
};

// The casts to int make the stream print numbers; a uint8_t would come out as a character.
void PrintTo(const LuminanceCase& c, std::ostream* os) {
    *os << "rgb " << int(c.r) << " " << int(c.g) << " " << int(c.b);
}

class Luminance : public ::testing::TestWithParam<LuminanceCase> {};

TEST_P(Luminance, WeightsGreenRedBlue) {
    const LuminanceCase c = GetParam();
    FrameImages images;
    images.width = images.height = 1;
    images.smoothed_image = {c.r, c.g, c.b, 0};
    build_edge_field(images, 0.0f);
    EXPECT_EQ(images.luminance[0], c.expected);
}

// Comparison is exact, so the expected sums are worked out in double and narrowed to float once at
// the end: 10, 20, 30 gives 11.8 + 3 + 3.3 = 18.1.
INSTANTIATE_TEST_SUITE_P(Colours, Luminance,
                         ::testing::Values(LuminanceCase{0, 0, 0, 0.0f}, LuminanceCase{100, 100, 100, 100.0f},
                                           LuminanceCase{255, 255, 255, 255.0f}, LuminanceCase{255, 0, 0, 76.5f},
                                           LuminanceCase{0, 255, 0, static_cast<float>(0.59 * 255)},
                                           LuminanceCase{0, 0, 255, static_cast<float>(0.11 * 255)},
                                           // the alpha byte plays no part
                                           LuminanceCase{10, 20, 30, static_cast<float>(0.59 * 20 + 0.30 * 10 + 0.11 * 30)}));

struct StepCase {
    int before, after;
    float threshold;
    float gradient;  // at column 10
    bool marked;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.before << " to " << c.after << " threshold " << c.threshold;
}

class VerticalStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(VerticalStep, OnlyColumnTenCarriesTheGradient) {
    // Static so that the captureless lambda can read it. The assignment stands apart because a
    // static initialiser runs only once and would keep the first case for all later ones.
    static StepCase c;
    c = GetParam();
    FrameImages images = grey(20, 6, [](int x, int) { return x < 10 ? c.before : c.after; });
    build_edge_field(images, c.threshold);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 20; ++x) {
            const size_t i = static_cast<size_t>(y) * 20 + x;
            // The difference is signed and belongs to the right-hand pixel: column 10 minus column
            // 9, so 100 to 0 gives -100, which is still marked because the mask goes by magnitude.
            EXPECT_EQ(images.gradient_x[i], x == 10 ? c.gradient : 0.0f) << x << "," << y;
            EXPECT_EQ(images.gradient_y[i], 0.0f) << x << "," << y;
            EXPECT_EQ(images.edge_mask[i], (x == 10 && c.marked) ? 1 : 0) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, VerticalStep,
                         ::testing::Values(StepCase{0, 100, 5.0f, 100.0f, true},
                                           StepCase{100, 0, 5.0f, -100.0f, true},
                                           // a magnitude equal to the threshold is not an edge
                                           StepCase{0, 100, 100.0f, 100.0f, false},
                                           StepCase{0, 100, 99.99f, 100.0f, true},
                                           StepCase{0, 4, 5.0f, 4.0f, false}));

// Rows count from the bottom: a step between rows 2 and 3 is marked on row 3.
TEST(EdgeField, HorizontalStepMarksTheRowAbove) {
    FrameImages images = grey(5, 6, [](int, int y) { return y < 3 ? 50 : 10; });
    build_edge_field(images, 5.0f);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            const size_t i = static_cast<size_t>(y) * 5 + x;
            EXPECT_EQ(images.gradient_y[i], y == 3 ? -40.0f : 0.0f);
            EXPECT_EQ(images.gradient_x[i], 0.0f);
            EXPECT_EQ(images.edge_mask[i], y == 3 ? 1 : 0);
        }
    }
}

// gx = 3 and gy = 4 give a float magnitude of exactly 5.
TEST(EdgeField, DiagonalMagnitudeEqualToThresholdIsNotMarked) {
    // Pixel 3 is (1, 1) with value 17; its left neighbour is 14 and its lower one 13, hence 3 and
    // 4.
    FrameImages images = grey(2, 2, [](int x, int y) { return 10 + 3 * x + 4 * y; });
    build_edge_field(images, 5.0f);
    EXPECT_EQ(images.gradient_x[3], 3.0f);
    EXPECT_EQ(images.gradient_y[3], 4.0f);
    EXPECT_EQ(images.edge_mask[3], 0);
    build_edge_field(images, 4.99f);
    EXPECT_EQ(images.edge_mask[3], 1);
}

TEST(EdgeField, ConstantImageHasNoGradientAndNoEdgeAtThresholdZero) {
    FrameImages images = grey(7, 5, [](int, int) { return 0; });
    // A zero magnitude does not exceed a zero threshold, so flat areas stay unmarked even at the
    // lowest setting.
    build_edge_field(images, 0.0f);
    for (size_t i = 0; i < 35; ++i) {
        EXPECT_EQ(images.luminance[i], 0.0f);
        EXPECT_EQ(images.gradient_x[i], 0.0f);
        EXPECT_EQ(images.gradient_y[i], 0.0f);
        EXPECT_EQ(images.edge_mask[i], 0);
    }
}

TEST(EdgeField, FirstColumnAndBottomRowHaveNoBackwardDifference) {
    // Static for the captureless lambda, with a fixed seed so each run sees the same picture. The
    // three channels of a pixel draw separate values, so the checks below take differences of the
    // computed luminance instead of known greys.
    static std::mt19937 random(3);
    FrameImages images = grey(8, 7, [](int, int) { return static_cast<int>(random() % 256); });
    build_edge_field(images, 1.0f);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(images.gradient_x[static_cast<size_t>(y) * 8], 0.0f);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(images.gradient_y[static_cast<size_t>(x)], 0.0f);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 8; ++x) {
            const size_t i = static_cast<size_t>(y) * 8 + x;
            EXPECT_EQ(images.gradient_x[i], images.luminance[i] - images.luminance[i - 1]);
            EXPECT_EQ(images.gradient_y[i], images.luminance[i] - images.luminance[i - 8]);
        }
}

TEST(EdgeField, EmptyImageGivesEmptyBuffers) {
    FrameImages images;
    build_edge_field(images, 5.0f);
    EXPECT_TRUE(images.luminance.empty());
    EXPECT_TRUE(images.edge_mask.empty());
}

}  // namespace
