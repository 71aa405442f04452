#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>

#include "painterly/frame_images.h"
#include "painterly/stroke_orientation.h"
#include "oracles/window_orientation.h"
#include "tests/painterly/float_bits.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// An edge field of its own size, every pixel no edge until set.
struct Field {
    int width, height;
    std::vector<float> gx, gy;
    std::vector<uint8_t> mask;
    Field(int w, int h) : width(w), height(h), gx(static_cast<size_t>(w) * h), gy(gx.size()), mask(gx.size()) {}
    void edge(int x, int y, float gradient_x, float gradient_y) {
        const size_t i = static_cast<size_t>(y) * width + x;
        gx[i] = gradient_x;
        gy[i] = gradient_y;
        mask[i] = 1;
    }
    // The angle of the per-stroke window, checked bit for bit against the
    // shared tables' at the same pixel.
    float angle(int x, int y) const {
        const float window = stroke_angle_at(x, y, gx.data(), gy.data(), mask.data(), width, height);
        FrameImages images;
        images.width = width;
        images.height = height;
        images.gradient_x = gx;
        images.gradient_y = gy;
        images.edge_mask = mask;
        OrientationField field;
        build_orientation_field(images, field);
        EXPECT_EQ(float_bits(stroke_angle_fast(field, x, y)), float_bits(window)) << "at " << x << "," << y;
        return window;
    }
};

// The degrees a gradient angle counts for: radians * 180 / 3.14159.
double counted_degrees(double radians) { return radians * 180.0 / 3.14159; }

TEST(StrokeAngle, NoEdgeInTheWindowGives90) {
    Field f(60, 40);
    f.edge(50, 30, 1.0f, 1.0f);  // far outside the 2r window of (10, 10)
    EXPECT_EQ(f.angle(10, 10), 90.0f);
}

// A vertical edge brighter to the right: the stroke's x axis turns upright.
TEST(StrokeAngle, GradientsPointingRightGive90) {
    Field f(50, 50);
    for (int y = 0; y < 50; ++y) f.edge(20, y, 7.0f, 0.0f);
    EXPECT_EQ(f.angle(21, 25), 90.0f);
}

TEST(StrokeAngle, GradientsPointingUpGiveSlightlyOver180) {
    Field f(50, 50);
    for (int x = 0; x < 50; ++x) f.edge(x, 24, 0.0f, 3.0f);
    const float angle = f.angle(25, 25);
    EXPECT_NEAR(angle, 90.0 + counted_degrees(pi / 2), 1e-4);
    EXPECT_GT(angle, 180.0f);
}

// The mean of the angles themselves: +-170 degrees average to 0, not 180.
TEST(StrokeAngle, OppositeNearlyLeftGradientsAverageToZeroNotToLeft) {
    Field f(50, 50);
    const float c = static_cast<float>(std::cos(170.0 * pi / 180.0));
    const float s = static_cast<float>(std::sin(170.0 * pi / 180.0));
    f.edge(24, 25, c, s);   // offset (-1, 0)
    f.edge(25, 24, c, -s);  // offset (0, -1), the same weight
    EXPECT_NEAR(f.angle(25, 25), 90.0, 1e-4);
}

// One edge pixel at the stroke's own pixel has weight 1.
TEST(StrokeAngle, SingleEdgeAtTheStrokePixelCountsFully) {
    Field f(50, 50);
    f.edge(10, 10, -1.0f, 0.0f);  // pointing left: atan2 = pi
    EXPECT_NEAR(f.angle(10, 10), 90.0 + counted_degrees(pi), 1e-4);
}

struct RadiusCase {
    int width, radius;
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << "width " << c.width; }

class Radius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(Radius, IsWidthOver25RoundedUp) { EXPECT_EQ(orientation_radius(GetParam().width), GetParam().radius); }

INSTANTIATE_TEST_SUITE_P(Widths, Radius,
                         ::testing::Values(RadiusCase{0, 0}, RadiusCase{1, 1}, RadiusCase{24, 1}, RadiusCase{25, 1},
                                           RadiusCase{26, 2}, RadiusCase{50, 2}, RadiusCase{51, 3},
                                           RadiusCase{550, 22}));

struct WindowCase {
    int dx, dy;
    bool counted;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << "offset " << c.dx << ", " << c.dy; }

class RadiusOneWindow : public ::testing::TestWithParam<WindowCase> {};

// A drawing area 24 pixels wide has r = 1: the window is the stroke's pixel
// and its left, lower and lower-left neighbours (offsets -1 .. 0).
TEST_P(RadiusOneWindow, CountsOnlyOffsetsMinusOneToZero) {
    const WindowCase c = GetParam();
    Field f(24, 24);
    f.edge(10 + c.dx, 10 + c.dy, 0.0f, 2.0f);
    const float angle = f.angle(10, 10);
    if (c.counted)
        EXPECT_NEAR(angle, 90.0 + counted_degrees(pi / 2), 1e-4);
    else
        EXPECT_EQ(angle, 90.0f);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, RadiusOneWindow,
                         ::testing::Values(WindowCase{0, 0, true}, WindowCase{-1, 0, true}, WindowCase{0, -1, true},
                                           WindowCase{-1, -1, true}, WindowCase{1, 0, false},
                                           WindowCase{0, 1, false}, WindowCase{1, 1, false},
                                           WindowCase{-1, 1, false}, WindowCase{1, -1, false},
                                           WindowCase{-2, 0, false}));

TEST(StrokeAngle, WidthZeroGivesAnEmptyWindowAnd90) {
    EXPECT_EQ(stroke_angle_at(0, 0, nullptr, nullptr, nullptr, 0, 0), 90.0f);
}

// At the corner (0, 0) with r = 2 only the four window pixels inside the
// image count: the stroke pixel (gradient right, 0 degrees, weight 1) and
// the diagonal (1, 1) (up, weight exp(-sqrt 2)); (1, 0) and (0, 1) are no
// edges.  Reading outside the image would show under the sanitizer build.
TEST(StrokeAngle, CornerPixelUsesThePartOfTheWindowInsideTheImage) {
    Field f(50, 30);
    f.edge(0, 0, 1.0f, 0.0f);
    f.edge(1, 1, 0.0f, 1.0f);
    const double w = std::exp(-std::sqrt(2.0));
    EXPECT_NEAR(f.angle(0, 0), 90.0 + counted_degrees(pi / 2) * w / (1.0 + w), 1e-3);
    // And the opposite corner, where the window reaches past the image.
    Field g(50, 30);
    g.edge(49, 29, 0.0f, 1.0f);
    EXPECT_NEAR(g.angle(49, 29), 90.0 + counted_degrees(pi / 2), 1e-4);
}

// The window follows the width of the drawing area: an edge pixel at offset
// (1, 0) lies outside the r = 1 window of a 24-pixel width, inside the
// r = 2 window of a 26-pixel one.
TEST(StrokeAngle, WindowFollowsTheWidthOfTheDrawingArea) {
    Field f(24, 24);
    f.edge(11, 10, 0.0f, 2.0f);
    EXPECT_EQ(f.angle(10, 10), 90.0f);
    Field g(26, 24);
    g.edge(11, 10, 0.0f, 2.0f);
    EXPECT_NE(g.angle(10, 10), 90.0f);
}

// Random edge fields, the shared tables against the per-stroke window, bit
// for bit, at every pixel and a margin around the image.
TEST(StrokeAngleSameness, SharedTablesGiveBitIdenticalAngles) {
    std::mt19937 random(11);
    const int sizes[][2] = {{1, 1}, {3, 2}, {24, 17}, {26, 26}, {60, 33}, {77, 51}};
    const double densities[] = {0.0, 0.05, 0.5, 1.0};
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.5f, 255.0f, -255.0f, 1e-7f};
    for (const auto& size : sizes) {
        for (double density : densities) {
            FrameImages images;
            images.width = size[0];
            images.height = size[1];
            const size_t n = static_cast<size_t>(size[0]) * size[1];
            images.gradient_x.resize(n);
            images.gradient_y.resize(n);
            images.edge_mask.resize(n);
            std::uniform_real_distribution<float> any(-300.0f, 300.0f);
            for (size_t i = 0; i < n; ++i) {
                const bool pick = random() % 2 == 0;
                images.gradient_x[i] = pick ? values[random() % 8] : any(random);
                images.gradient_y[i] = random() % 2 ? values[random() % 8] : any(random);
                images.edge_mask[i] = std::uniform_real_distribution<double>(0, 1)(random) < density ? 1 : 0;
            }
            OrientationField field;
            build_orientation_field(images, field);
            std::vector<int32_t> xs, ys;
            std::vector<float> window;
            for (int y = -3; y < size[1] + 3; ++y) {
                for (int x = -3; x < size[0] + 3; ++x) {
                    window.push_back(stroke_angle_at(x, y, images.gradient_x.data(), images.gradient_y.data(),
                                                      images.edge_mask.data(), size[0], size[1]));
                    ASSERT_EQ(float_bits(stroke_angle_fast(field, x, y)), float_bits(window.back()))
                        << size[0] << "x" << size[1] << " density " << density << " at " << x << "," << y;
                    xs.push_back(x);
                    ys.push_back(y);
                }
            }
            // The batch in a shuffled order, so neighbouring lanes differ.
            std::vector<size_t> shuffled(xs.size());
            for (size_t k = 0; k < shuffled.size(); ++k) shuffled[k] = k;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            std::vector<int32_t> bx, by;
            for (size_t k : shuffled) {
                bx.push_back(xs[k]);
                by.push_back(ys[k]);
            }
            std::vector<float> batch(bx.size());
            stroke_angles_fast(field, bx.data(), by.data(), bx.size(), batch.data());
            for (size_t k = 0; k < shuffled.size(); ++k)
                ASSERT_EQ(float_bits(batch[k]), float_bits(window[shuffled[k]])) << "batch at " << bx[k] << "," << by[k];
        }
    }
}

}  // namespace
