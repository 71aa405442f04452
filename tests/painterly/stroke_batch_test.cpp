#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "painterly/stroke_batch.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Column-major 4x4 products, as GL builds the frame loop's modelview.
struct Matrix {
    double m[16];
};

Matrix identity() {
    Matrix r{};
    for (int k = 0; k < 4; ++k) r.m[k * 5] = 1.0;
    return r;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r.m[c * 4 + row] += a.m[k * 4 + row] * b.m[c * 4 + k];
    return r;
}

Matrix translate(double x, double y, double z) {
    Matrix r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// glRotate about a coordinate axis (0 = x, 1 = y, 2 = z).
Matrix rotate(double degrees, int axis) {
    Matrix r = identity();
    const double c = std::cos(degrees * pi / 180), s = std::sin(degrees * pi / 180);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    r.m[a * 4 + a] = c;
    r.m[b * 4 + b] = c;
    r.m[a * 4 + b] = s;   // column a, row b
    r.m[b * 4 + a] = -s;  // column b, row a
    return r;
}

Matrix frame_modelview(double t, float ax, float ay, float az) {
    return multiply(multiply(multiply(translate(0, 0, -t), rotate(ax, 0)), rotate(ay, 1)), rotate(az, 2));
}

// The stroke's transform built matrix by matrix, as GL's matrix stack would
// build it: modelview, translate to the anchor, the three inverse rotations,
// the growth scale and the orientation turn.
void matrix_stack_corner(const Matrix& modelview, const Vector3& anchor, float ax, float ay, float az,
                         double scale, double angle, double x, double y, double out[3]) {
    Matrix s = identity();
    s.m[0] = scale;
    s.m[5] = scale;
    const Matrix full = multiply(
        multiply(multiply(multiply(multiply(multiply(modelview, translate(anchor.x, anchor.y, anchor.z)),
                                            rotate(-az, 2)),
                                   rotate(-ay, 1)),
                          rotate(-ax, 0)),
                 s),
        rotate(angle, 2));
    for (int r = 0; r < 3; ++r) out[r] = full.m[r] * x + full.m[4 + r] * y + full.m[12 + r];
}

struct PoseCase {
    float ax, ay, az;
    float angle;
    float growth_scale;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << "angles " << c.ax << " " << c.ay << " " << c.az << " turn " << c.angle << " growth " << c.growth_scale;
}

class StrokeBatch : public ::testing::TestWithParam<PoseCase> {};

TEST_P(StrokeBatch, CornersMatchTheMatrixStack) {
    const PoseCase c = GetParam();
    const Matrix modelview = frame_modelview(4.5, c.ax, c.ay, c.az);
    StrokeFrameTransform transform;
    make_stroke_frame_transform(modelview.m, c.ax, c.ay, c.az, transform);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(transform.linear[r * 3 + k], r == k ? 1.0 : 0.0, 1e-12);

    StrokeAttributes s;
    s.red = 0.25f;
    s.green = 0.5f;
    s.blue = 1.0f;
    s.jitter_x = 0.01f;
    s.jitter_y = -0.02f;
    s.size = 0.3f;
    s.growth_scale = c.growth_scale;
    const Vector3 anchor(0.3f, -0.7f, 0.64f);
    // Exactly four vertices written, the neighbours untouched.
    std::vector<StrokeVertex> batch(6);
    batch[0].x = batch[5].x = -7.0f;
    write_stroke_vertices(transform, anchor, s, c.angle, &batch[1]);
    ASSERT_EQ(batch[0].x, -7.0f);
    ASSERT_EQ(batch[5].x, -7.0f);
    float cx[4], cy[4];
    stroke_corners(s, cx, cy);
    for (int k = 0; k < 4; ++k) {
        const StrokeVertex& v = batch[1 + k];
        double expected[3];
        matrix_stack_corner(modelview, anchor, c.ax, c.ay, c.az, c.growth_scale, c.angle, cx[k], cy[k], expected);
        EXPECT_NEAR(v.x, expected[0], 1e-5) << k;
        EXPECT_NEAR(v.y, expected[1], 1e-5) << k;
        EXPECT_NEAR(v.z, expected[2], 1e-5) << k;
        EXPECT_EQ(v.s, stroke_tex_s[k]);
        EXPECT_EQ(v.t, stroke_tex_t[k]);
        EXPECT_EQ(v.r, 0.25f);
        EXPECT_EQ(v.g, 0.5f);
        EXPECT_EQ(v.b, 1.0f);
        EXPECT_EQ(v.a, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, StrokeBatch,
                         ::testing::Values(PoseCase{0, 0, 0, 0, 1}, PoseCase{0, 90, 0, 0, 1},
                                           PoseCase{30, 45, 60, 0, 1.5f}, PoseCase{-200, 733.5f, 12, 37, 2},
                                           PoseCase{10, 20, 30, 183.2f, 3}));

// Facing the viewer: every corner of a stroke lies at its anchor's eye depth
// and the square keeps its screen orientation whatever the model's pose.
TEST(StrokeBatch, StrokeFacesTheViewerAtTheAnchorsDepth) {
    const float ax = 25, ay = -140, az = 75;
    const Matrix modelview = frame_modelview(3.0, ax, ay, az);
    StrokeFrameTransform transform;
    make_stroke_frame_transform(modelview.m, ax, ay, az, transform);
    StrokeAttributes s;
    s.size = 0.5f;
    const Vector3 anchor(0.2f, 0.4f, -0.1f);
    std::vector<StrokeVertex> batch(4);
    write_stroke_vertices(transform, anchor, s, 0.0f, batch.data());
    const double* m = modelview.m;
    const double eye_z = m[2] * anchor.x + m[6] * anchor.y + m[10] * anchor.z + m[14];
    for (const StrokeVertex& v : batch) EXPECT_NEAR(v.z, eye_z, 1e-6);
    EXPECT_NEAR(batch[1].x - batch[0].x, 0.5, 1e-6);
    EXPECT_NEAR(batch[1].y - batch[0].y, 0.0, 1e-6);
    EXPECT_NEAR(batch[3].y - batch[0].y, 0.5, 1e-6);
}

// The draws a skipped frame is replayed with are the draws its strokes make:
// two for each anchor inside the picture, none for one on or past its edge
// (W - 1 and H - 1 are outside, as 0 is) or one that could not be projected.
TEST(FrameRandDraws, AreTheDrawsPlanStrokesMakes) {
    const int width = 9, height = 5;
    StrokeOrder order;
    // Window positions by anchor; the order lists them farthest first.
    const double wx[] = {0.5, 0.0, 8.0, 7.99, 4.0, 3.0, NAN, 1.0};
    const double wy[] = {0.5, 2.0, 2.0, 3.99, 4.0, 0.0, 1.0, 1.0};
    const bool inside[] = {true, false, false, true, false, false, false, true};
    for (int a = 0; a < 8; ++a) {
        order.window_x.push_back(wx[a]);
        order.window_y.push_back(wy[a]);
        if (a != 6) order.stroke_order.push_back(7 - a);  // anchor 6's projection failed
    }
    const std::vector<PlannedStroke> strokes = in_view_strokes(order, width, height);
    std::vector<int32_t> expected;
    for (const int32_t a : order.stroke_order)
        if (inside[a]) expected.push_back(a);
    ASSERT_EQ(strokes.size(), expected.size());
    for (size_t k = 0; k < strokes.size(); ++k) EXPECT_EQ(strokes[k].anchor, expected[k]) << k;
    EXPECT_EQ(frame_rand_draws(order, width, height), 6);

    FrameImages images;
    images.width = width;
    images.height = height;
    std::srand(7);
    plan_strokes(order, images);
    const int after_planning = std::rand();
    std::srand(7);
    for (int64_t k = 0; k < frame_rand_draws(order, width, height); ++k) std::rand();
    EXPECT_EQ(std::rand(), after_planning);
}

}  // namespace
