#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

#include "painterly/style_strokes.h"
#include "painterly_gl/paint_frame.h"
#include "painterly_gl/reference_images.h"
#include "painterly/smoothing.h"
#include "oracles/face_scan.h"
#include "oracles/reference_frame.h"
#include "tests/painterly_gl/gl_fixture.h"

namespace {

// Whether the frames and seedings below take the reference algorithms
// (oracles/) instead of the program's.
bool by_reference = false;
// The stroke controls and drawing area of the frames below.
StrokeControls controls;
DrawingArea area;

class Painterly : public ::testing::Test {
protected:
    void SetUp() override {
        open_gl_window();
        by_reference = false;
        controls = initial_stroke_controls();
        area = test_area();
    }
    void TearDown() override { by_reference = false; }
};

void seed(MeshModel& m, int count) {
    if (by_reference)
        seed_strokes_by_scan(m, count);
    else
        m.seed_strokes(count);
}

// One frame under the current modelview; the strokes drawn.
int paint_once(MeshModel& m, unsigned brush, float ax, float ay, float az) {
    if (by_reference) return paint_frame_reference(m, brush, ax, ay, az, controls, area);
    return paint_frame(m, brush, ax, ay, az, own_look_style(controls), area);
}

// One frame as the frame loop makes it, read back.
std::vector<uint8_t> paint(MeshModel& m, unsigned brush, float distance, float ax = 0, float ay = 0, float az = 0) {
    set_frame_modelview(distance, ax, ay, az);
    paint_once(m, brush, ax, ay, az);
    return read_area();
}

bool black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

int non_black_count(const std::vector<uint8_t>& image) {
    int n = 0;
    for (size_t i = 0; i < image.size(); i += 4) n += black(&image[i]) ? 0 : 1;
    return n;
}

int packed(const uint8_t* p) { return p[0] << 16 | p[1] << 8 | p[2]; }

// The value that follows `skipped` values of a restarted generator.
int value_after(int skipped) {
    std::srand(1);
    for (int i = 0; i < skipped; ++i) std::rand();
    return std::rand();
}

// Anchors drawn in a frame, found independently: those that gluProject
// places strictly inside the drawing area less its last row and column.
int anchors_inside(const MeshModel& m, float distance) {
    set_frame_modelview(distance, 0, 0, 0);
    double modelview[16], projection[16];
    int viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    int n = 0;
    for (const Vector3& a : m.anchors) {
        double wx, wy, wz;
        if (gluProject(a.x, a.y, a.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) continue;
        if (wx > 0 && wy > 0 && wx < gl_area - 1 && wy < gl_area - 1) ++n;
    }
    return n;
}

// A brush whose only opaque texel is the lower-left one of 2 x 2, so the
// visible quarter of a stroke shows which way the stroke is turned.
unsigned quarter_brush() {
    return make_texture(2, 2, {255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0});
}

// Where the non-black pixels lie relative to window position (cx, cy),
// judged by pixel centres.
struct Spread {
    int count = 0, left = 0, right = 0, below = 0, above = 0;
};

Spread spread_about(const std::vector<uint8_t>& image, double cx, double cy) {
    Spread s;
    for (int y = 0; y < gl_area; ++y)
        for (int x = 0; x < gl_area; ++x) {
            if (black(pixel_at(image, x, y))) continue;
            s.count++;
            (x + 0.5 < cx ? s.left : s.right)++;
            (y + 0.5 < cy ? s.below : s.above)++;
        }
    return s;
}

TEST_F(Painterly, SampleBallShowsStrokesInTheTexturesColoursOnBlack) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    set_frame_modelview(2.5f, 10, 20, 0);
    FrameImages reference;
    capture_reference_images(*ball, area, nullptr, reference);
    smooth_color_image(reference);
    std::set<int> colours;
    for (size_t i = 0; i < reference.smoothed_image.size(); i += 4) colours.insert(packed(&reference.smoothed_image[i]));

    // Without a brush every stroke is an opaque square of its pixel's colour.
    const std::vector<uint8_t> frame = paint(*ball, 0, 2.5f, 10, 20, 0);
    // In this pose the ball shows a green and an orange gore.
    int greenish = 0, orangeish = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        const uint8_t* p = &frame[i];
        if (black(p)) continue;
        ASSERT_TRUE(colours.count(packed(p))) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        greenish += p[1] > p[0] && p[1] > p[2];
        orangeish += p[0] > p[1] && p[1] > p[2];
    }
    EXPECT_GT(non_black_count(frame), gl_area * gl_area / 8);
    EXPECT_GT(greenish, 500);
    EXPECT_GT(orangeish, 500);
    EXPECT_TRUE(black(pixel_at(frame, 0, 0)));
    EXPECT_TRUE(black(pixel_at(frame, gl_area - 1, gl_area - 1)));
}

TEST_F(Painterly, ZeroJitterMakesTwoFramesWithTheSameAnglesIdentical) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    const unsigned brush = load_sample_brush();
    ASSERT_NE(brush, 0u);
    // With the default jitter the strokes shimmer from frame to frame.
    const std::vector<uint8_t> first = paint(*ball, brush, 2.5f, 10, 20, 0);
    EXPECT_NE(paint(*ball, brush, 2.5f, 10, 20, 0), first);
    controls.jitter = 0.0f;
    const std::vector<uint8_t> still = paint(*ball, brush, 2.5f, 10, 20, 0);
    EXPECT_EQ(paint(*ball, brush, 2.5f, 10, 20, 0), still);
    EXPECT_GT(non_black_count(still), gl_area * gl_area / 8);
}

TEST_F(Painterly, ZeroBaseStrokeSizeGivesABlackPicture) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    controls.base_size = 0.0f;
    EXPECT_EQ(non_black_count(paint(*ball, load_sample_brush(), 2.5f, 10, 20, 0)), 0);
    EXPECT_EQ(non_black_count(paint(*ball, 0, 2.5f, 10, 20, 0)), 0);
}

// Width of the run of non-black pixels through the centre row.
int centre_run(const std::vector<uint8_t>& image) {
    int n = 0;
    for (int x = 0; x < gl_area; ++x) n += black(pixel_at(image, x, gl_area / 2)) ? 0 : 1;
    return n;
}

// A white emissive quad makes the lit image 255 at the stroke's pixel.
TEST_F(Painterly, GrowthTwoTriplesAStrokeOnAFullyLitPixel) {
    auto quad = make_quad_model(-1, -1, 1, 1, 0);
    const GLfloat white[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, white);
    quad->anchors = {Vector3(0, 0, 0)};
    quad->anchor_count = 1;
    controls.jitter = 0.0f;
    controls.base_size = 0.2f;  // 0.4 units: 8.5 pixels at distance 3

    set_frame_modelview(3.0f, 0, 0, 0);
    FrameImages reference;
    capture_reference_images(*quad, area, nullptr, reference);
    ASSERT_EQ(pixel_at(reference.lit_image, gl_area / 2, gl_area / 2)[0], 255);

    controls.growth = 0.0f;
    const int base = centre_run(paint(*quad, 0, 3.0f));
    controls.growth = 2.0f;
    const int grown = centre_run(paint(*quad, 0, 3.0f));
    EXPECT_NEAR(base, 0.4 * gl_area / 2 / 3.0, 1.0);
    EXPECT_NEAR(grown, 3 * 0.4 * gl_area / 2 / 3.0, 1.0);
}

// Two anchors a little apart over a quad textured red on the left, blue on
// the right; their strokes overlap at the centre of the picture.
class Overlap : public Painterly, public ::testing::WithParamInterface<std::tuple<bool, bool, bool>> {};

TEST_P(Overlap, NearerStrokeCoversTheFartherOne) {
    const auto [red_nearer, red_first, reference] = GetParam();
    by_reference = reference;
    auto quad = make_quad_model(-1, -1, 1, 1, 0);
    quad->texture = make_texture(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    const Vector3 red(-0.1f, 0.0f, red_nearer ? 0.5f : -0.5f);
    const Vector3 blue(0.1f, 0.0f, red_nearer ? -0.5f : 0.5f);
    quad->anchors = red_first ? std::vector<Vector3>{red, blue} : std::vector<Vector3>{blue, red};
    quad->anchor_count = 2;
    controls.jitter = 0.0f;
    controls.growth = 0.0f;
    controls.base_size = 0.3f;
    const std::vector<uint8_t> frame = paint(*quad, 0, 3.0f);
    const uint8_t* centre = pixel_at(frame, gl_area / 2, gl_area / 2);
    if (red_nearer) {
        EXPECT_GT(centre[0], 100);
        EXPECT_EQ(centre[2], 0);
    } else {
        EXPECT_EQ(centre[0], 0);
        EXPECT_GT(centre[2], 100);
    }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndIndexOrders, Overlap,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

// One stroke at the ball's centre, which projects to the centre of the
// picture in every pose: only the lower-left quarter of the brush is opaque.
TEST_F(Painterly, WithoutOrientationTheBrushKeepsItsScreenOrientation) {
    auto ball = load_sample_ball();
    ball->anchors = {Vector3(0, 0, 0)};
    ball->anchor_count = 1;
    const unsigned brush = quarter_brush();
    controls.jitter = 0.0f;
    controls.growth = 0.0f;
    controls.base_size = 0.4f;
    std::vector<uint8_t> first_mask;
    const float poses[][3] = {{0, 0, 0}, {0, 90, 0}, {45, 30, 120}, {-70, 200, 10}};
    for (const auto& pose : poses) {
        const std::vector<uint8_t> frame = paint(*ball, brush, 2.5f, pose[0], pose[1], pose[2]);
        const Spread s = spread_about(frame, gl_area / 2.0, gl_area / 2.0);
        EXPECT_GT(s.count, 50) << pose[0] << " " << pose[1] << " " << pose[2];
        EXPECT_EQ(s.left, s.count);
        EXPECT_EQ(s.below, s.count);
        std::vector<uint8_t> mask;
        for (size_t i = 0; i < frame.size(); i += 4) mask.push_back(black(&frame[i]) ? 0 : 1);
        if (first_mask.empty())
            first_mask = mask;
        else
            EXPECT_EQ(mask, first_mask);
    }
}

// A quad black on the left and white on the right: a stroke just right of
// the edge turns by 90 degrees (the gradient points right), so the brush's
// opaque lower-left quarter comes to lie lower right.
class EdgeOrientation : public Painterly, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(EdgeOrientation, StrokeTurnsAlongTheEdgeOnlyWhenOriented) {
    const auto [orient, reference] = GetParam();
    by_reference = reference;
    auto quad = make_quad_model(-1, -1, 1, 1, 0);
    quad->texture = make_texture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    quad->anchors = {Vector3(0.05f, 0.0f, 0.0f)};
    quad->anchor_count = 1;
    controls.orient = orient;
    controls.jitter = 0.0f;
    controls.growth = 0.0f;
    controls.base_size = 0.5f;
    // The anchor lands at x = 64 + 0.05 * 64 / 3.
    const Spread s = spread_about(paint(*quad, quarter_brush(), 3.0f), gl_area / 2.0 * (1 + 0.05 / 3), gl_area / 2.0);
    EXPECT_GT(s.count, 50);
    EXPECT_EQ(s.below, s.count);
    EXPECT_EQ(orient ? s.right : s.left, s.count);
}

INSTANTIATE_TEST_SUITE_P(OrientAndPath, EdgeOrientation, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

class RandomAccounting : public Painterly, public ::testing::WithParamInterface<bool> {};

// Two values per drawn stroke and none for a skipped one: anchors far
// outside the picture and one in the eye plane, where gluProject fails.
TEST_P(RandomAccounting, TwoValuesPerDrawnStrokeNoneForASkippedOne) {
    by_reference = GetParam();
    auto ball = load_sample_ball();
    seed(*ball, 400);
    ball->anchors.push_back(Vector3(100, 0, 0));
    ball->anchors.push_back(Vector3(0, -100, 0));
    ball->anchors.push_back(Vector3(0, 0, 2.5f));  // eye plane at distance 2.5
    ball->anchor_count = static_cast<int32_t>(ball->anchors.size());
    controls.orient = true;
    const int drawn = anchors_inside(*ball, 2.5f);
    ASSERT_GT(drawn, 100);
    ASSERT_LT(drawn, ball->anchor_count);

    const unsigned brush = load_sample_brush();
    set_frame_modelview(2.5f, 0, 0, 0);
    std::srand(1);
    const int painted = paint_once(*ball, brush, 0, 0, 0);
    const int next = std::rand();
    EXPECT_EQ(next, value_after(2 * drawn));
    EXPECT_EQ(painted, drawn);
}

TEST_P(RandomAccounting, AnchorInTheEyePlaneIsSkippedNotDrawnFromStaleValues) {
    by_reference = GetParam();
    auto quad = make_quad_model(-1, -1, 1, 1, 0);
    quad->anchors = {Vector3(0, 0, 0.5f), Vector3(0, 0, 3.0f)};  // the second in the eye plane
    quad->anchor_count = 2;
    std::srand(1);
    const std::vector<uint8_t> frame = paint(*quad, 0, 3.0f);
    const int next = std::rand();
    EXPECT_EQ(next, value_after(2));
    EXPECT_GT(non_black_count(frame), 0);
}

TEST_P(RandomAccounting, EmptyDrawingAreaDrawsNothingAndConsumesNoRandomValue) {
    by_reference = GetParam();
    auto ball = load_sample_ball();
    seed(*ball, 300);
    area.width = 0;
    std::srand(1);
    set_frame_modelview(2.5f, 0, 0, 0);
    EXPECT_EQ(paint_once(*ball, 0, 0, 0, 0), 0);
    const int next = std::rand();
    EXPECT_EQ(next, value_after(0));
    EXPECT_EQ(non_black_count(read_area()), 0);
}

TEST_P(RandomAccounting, NoAnchorsGiveABlackPicture) {
    by_reference = GetParam();
    auto ball = load_sample_ball();
    seed(*ball, 0);
    std::srand(1);
    EXPECT_EQ(non_black_count(paint(*ball, 0, 2.5f)), 0);
    const int next = std::rand();
    EXPECT_EQ(next, value_after(0));
}

INSTANTIATE_TEST_SUITE_P(FastAndReference, RandomAccounting, ::testing::Bool());

class LeftState : public Painterly, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(LeftState, ModelviewKeptLightingOffTextureAsTheBrushSays) {
    const auto [with_brush, reference] = GetParam();
    by_reference = reference;
    auto ball = load_sample_ball();
    seed(*ball, 200);
    const unsigned brush = with_brush ? load_sample_brush() : 0;
    set_frame_modelview(2.5f, 10, 20, 30);
    double before[16], after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    paint_once(*ball, brush, 10, 20, 30);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[k]);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_TEXTURE_2D)), with_brush);
    if (with_brush) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), brush);
    }
    // The current colour is the last stroke's, not white.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_LT(colour[0] + colour[1] + colour[2], 3.0f);
}

INSTANTIATE_TEST_SUITE_P(BrushAndPath, LeftState, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// The reference algorithms against the fast ones at the panel's 20000
// strokes, with no jitter: the same order, angles and colours, so the
// pictures differ only where rounding moves a stroke's edge across a pixel.
class Sameness : public Painterly, public ::testing::WithParamInterface<bool> {};

// A disc of hard alpha, so that inside a stroke neighbouring pixels agree
// and a stroke's edge is where they do not.
unsigned hard_disc_brush() {
    const int side = 16;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
            const uint8_t alpha = dx * dx + dy * dy < side * side / 4.0 ? 255 : 0;
            rgba.insert(rgba.end(), {255, 255, 255, alpha});
        }
    return make_texture(side, side, rgba);
}

bool uniform_around(const std::vector<uint8_t>& image, int x, int y) {
    const int centre = packed(pixel_at(image, x, y));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= gl_area || v >= gl_area) continue;
            if (packed(pixel_at(image, u, v)) != centre) return false;
        }
    return true;
}

TEST_P(Sameness, ReferenceAndFastFramesDifferOnlyAtStrokeEdges) {
    const bool orient = GetParam();
    auto ball = load_sample_ball();
    ball->seed_strokes(20000);
    const unsigned brush = hard_disc_brush();
    controls.orient = orient;
    controls.jitter = 0.0f;
    by_reference = true;
    const std::vector<uint8_t> reference = paint(*ball, brush, 2.5f, 10, 20, 0);
    by_reference = false;
    const std::vector<uint8_t> fast = paint(*ball, brush, 2.5f, 10, 20, 0);

    int differing = 0, inside_a_stroke = 0;
    for (int y = 0; y < gl_area; ++y)
        for (int x = 0; x < gl_area; ++x) {
            if (packed(pixel_at(reference, x, y)) == packed(pixel_at(fast, x, y))) continue;
            ++differing;
            if (uniform_around(reference, x, y) && uniform_around(fast, x, y)) ++inside_a_stroke;
        }
    EXPECT_GT(non_black_count(reference), gl_area * gl_area / 8);
    EXPECT_LE(differing, gl_area * gl_area / 100);
    EXPECT_EQ(inside_a_stroke, 0);
}

INSTANTIATE_TEST_SUITE_P(OrientOffAndOn, Sameness, ::testing::Bool());

}  // namespace
