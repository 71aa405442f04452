// Long strokes: they walk along the edges, stop where the picture departs
// from their colour or leaves the model, keep to their length, and make
// strips of convex quads with the brush stretched along them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/layer_reference.h"
#include "painterly/long_stroke.h"

namespace {

constexpr int side = 96;

// Horizontal bands of luminance (edges running along x), red left of column
// `edge_x` and blue from it on at the same luminance (so the bands' edges
// alone give the direction), all of it the model's except columns from
// `model_end` on.
LayerReference banded(int edge_x, int model_end) {
    FrameImages images;
    images.width = side;
    images.height = side;
    images.color_image.resize(4 * side * side);
    std::vector<uint8_t> coverage(side * side, 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = images.color_image.data() + 4 * (y * side + x);
            const uint8_t band = static_cast<uint8_t>(60 + 2 * y);
            p[0] = x < edge_x ? 220 : 147;
            p[1] = band;
            p[2] = x < edge_x ? 20 : 220;
            p[3] = 255;
            if (x >= model_end) coverage[y * side + x] = 0;
        }
    LayerReference r;
    make_layer_reference(images, coverage, 0.0f, r);
    add_reference_tensor(r, 2.0f);
    return r;
}

StrokePathLimits limits(double max_length) {
    StrokePathLimits l;
    l.step = 4.0;
    l.max_length = max_length;
    l.curvature = 1.0f;
    l.gradient_threshold = 0.5f;
    l.colour_threshold = 40.0f;
    return l;
}

TEST(LongStroke, WalksAlongTheEdgesAndStopsWhereTheColourChanges) {
    const LayerReference r = banded(60, side);
    float red[3];
    reference_colour(r, 20.5, 40.5, red);
    const std::vector<WindowPoint> path = trace_stroke_path(r, {20.5, 40.5}, red, limits(200.0));
    ASSERT_GE(path.size(), 5u) << "a dab: the stroke did not walk";
    for (const WindowPoint& p : path) {
        EXPECT_NEAR(p.y, 40.5, 0.5) << "left its band";
        EXPECT_LT(p.x, 60.0) << "crossed the edge";
    }
    // Both ways: to the picture's left end, and up to the edge on the right
    // (ahead of the heading, +x), not short of it.
    EXPECT_LT(path.front().x, 2.0);
    EXPECT_GT(path.back().x, 55.0);
    // Heading the other way gives the same path, from its other end.
    const std::vector<WindowPoint> reversed = trace_stroke_path(r, {20.5, 40.5}, red, limits(200.0), 180.0);
    ASSERT_EQ(reversed.size(), path.size());
    for (size_t k = 0; k < path.size(); ++k) {
        EXPECT_DOUBLE_EQ(reversed[k].x, path[path.size() - 1 - k].x);
        EXPECT_DOUBLE_EQ(reversed[k].y, path[path.size() - 1 - k].y);
    }
}

TEST(LongStroke, StopsAtTheModelsEdgeAndKeepsToItsLength) {
    const LayerReference r = banded(side, 50);
    float colour[3];
    reference_colour(r, 30.5, 40.5, colour);
    const std::vector<WindowPoint> across = trace_stroke_path(r, {30.5, 40.5}, colour, limits(400.0));
    for (const WindowPoint& p : across) EXPECT_LT(p.x, 50.5);
    const std::vector<WindowPoint> short_path = trace_stroke_path(r, {30.5, 40.5}, colour, limits(10.0));
    double length = 0.0;
    for (size_t k = 1; k < short_path.size(); ++k)
        length += std::hypot(short_path[k].x - short_path[k - 1].x, short_path[k].y - short_path[k - 1].y);
    EXPECT_NEAR(length, 10.0, 1e-6) << "each way a whole step and a quarter";
    EXPECT_EQ(short_path.size(), 5u);
}

TEST(LongStroke, AFlatPictureOrAZeroLengthGivesADab) {
    FrameImages images;
    images.width = images.height = 16;
    images.color_image.assign(4 * 16 * 16, 128);
    std::vector<uint8_t> coverage(16 * 16, 1);
    LayerReference flat;
    make_layer_reference(images, coverage, 0.0f, flat);
    add_reference_tensor(flat, 2.0f);
    const float grey[3] = {128, 128, 128};
    EXPECT_EQ(trace_stroke_path(flat, {8, 8}, grey, limits(50.0)).size(), 1u);
    const LayerReference r = banded(60, side);
    EXPECT_EQ(trace_stroke_path(r, {20.5, 40.5}, grey, limits(0.0)).size(), 1u);
}

TEST(LongStroke, StripsAreConvexQuadsWithTheBrushAlongThem) {
    // A path that turns by the most a step may turn, either way.
    std::vector<WindowPoint> path{{0, 0}};
    double angle = 0.0;
    const double turns[] = {30, 30, 30, -30, -30, -30, -30, 30, 0};
    for (const double t : turns) {
        angle += t * 3.14159265358979 / 180.0;
        path.push_back({path.back().x + 5.0 * std::cos(angle), path.back().y + 5.0 * std::sin(angle)});
    }
    std::vector<StripCorner> corners;
    stroke_strip(path, 10.0, corners);
    ASSERT_EQ(corners.size(), 4 * (path.size() + 1));
    for (size_t q = 0; q < corners.size(); q += 4) {
        EXPECT_TRUE(convex_quad(&corners[q])) << "quad " << q / 4;
        EXPECT_EQ(corners[q].t, 0.0f);
        EXPECT_EQ(corners[q + 3].t, 1.0f);
        EXPECT_LE(corners[q].s, corners[q + 1].s);
    }
    EXPECT_EQ(corners.front().s, 0.0f);
    EXPECT_FLOAT_EQ(corners[corners.size() - 2].s, 1.0f);
    // The strip reaches half its width past each end of the path.
    EXPECT_NEAR(std::hypot(corners[0].x + corners[3].x, corners[0].y + corners[3].y) / 2.0, 5.0, 1e-9);
    stroke_strip({{1, 1}}, 10.0, corners);
    EXPECT_TRUE(corners.empty()) << "a single point is a dab, not a strip";
}

TEST(LongStroke, ConvexQuadsAreToldFromFoldedOnes) {
    const StripCorner square[4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    const StripCorner folded[4] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 0, 1}};
    const StripCorner clockwise[4] = {{0, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}, {1, 0, 0, 1}};
    const StripCorner repeated[4] = {{0, 0, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    EXPECT_TRUE(convex_quad(square));
    EXPECT_FALSE(convex_quad(folded));
    EXPECT_FALSE(convex_quad(clockwise));
    EXPECT_FALSE(convex_quad(repeated));
}

}  // namespace
