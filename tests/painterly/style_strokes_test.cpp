// A style's strokes from a frame made by hand: a square of the model facing
// the eye at two depths, its pictures flat, anchors on a grid.  Which
// strokes a style keeps, how large they come out, what random values they
// draw, and that steady strokes are the same frame after frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "painterly/style_strokes.h"

namespace {

constexpr int side = 100;

// glFrustum(-1, 1, -1, 1, 1, 10) over a viewport of side x side, and the
// identity modelview.
ProjectionState view() {
    ProjectionState v{};
    // Multiples of 5 are the diagonal of a 4x4 matrix stored as 16 values.
    for (int k = 0; k < 16; ++k) v.modelview[k] = k % 5 == 0 ? 1.0 : 0.0;
    double* p = v.projection;
    for (int k = 0; k < 16; ++k) p[k] = 0.0;
    const double n = 1.0, f = 10.0;
    p[0] = n;
    p[5] = n;
    // These two entries map eye z = -1 to window depth 0 and z = -10 to depth 1. At z = -10 clip z
    // is 110/9 - 20/9 = 10 and w is 10, a ratio of 1.
    p[10] = -(f + n) / (f - n);
    p[11] = -1.0;
    p[14] = -2.0 * f * n / (f - n);
    v.viewport[2] = side;
    v.viewport[3] = side;
    return v;
}

// The window position and depth of an eye-space point, as gluProject gives them.
void project(const ProjectionState& v, const Vector3& a, double* wx, double* wy, double* wz) {
    // The modelview is not applied, so this holds only while it is the identity, and the window
    // origin is taken as 0. An anchor at x = -0.45, z = -3 has cx / cw = -0.15 and lands at 100 *
    // 0.85 / 2 = 42.5.
    const double* p = v.projection;
    const double cx = p[0] * a.x + p[8] * a.z + p[12], cy = p[5] * a.y + p[9] * a.z + p[13];
    const double cz = p[10] * a.z + p[14], cw = p[11] * a.z + p[15];
    *wx = side * (cx / cw + 1.0) / 2.0;
    *wy = side * (cy / cw + 1.0) / 2.0;
    *wz = (cz / cw + 1.0) / 2.0;
}

// Holds all that a plan reads. Tests may edit the anchors, normals or order between construction
// and plan(), but window positions and depths are worked out once in the constructor and do not
// follow a moved anchor.
struct Fixture {
    ProjectionState projection = view();
    FrameImages images;
    std::vector<Vector3> anchors, normals;
    StrokeOrder order;

    // A grid of anchors over x, y in -0.5..0.5 at eye depth z, the model
    // there too: every pixel covered at that depth, grey 150.
    explicit Fixture(double z) {
        images.width = images.height = side;
        images.color_image.assign(4 * side * side, 150);
        images.lit_image.assign(4 * side * side, 200);
        images.smoothed_image = images.color_image;
        double wx, wy, wz;
        // Window depth depends on z alone under this projection, so the value at the centre serves
        // for every pixel.
        project(projection, Vector3(0, 0, static_cast<float>(z)), &wx, &wy, &wz);
        images.depth.assign(side * side, static_cast<float>(wz));
        // Anchors are stored row by row from the lowest y, so indices 0 to 9 are the row at y =
        // -0.45.
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                anchors.emplace_back(static_cast<float>(-0.45 + 0.1 * i), static_cast<float>(-0.45 + 0.1 * j),
                                     static_cast<float>(z));
                normals.emplace_back(0.0f, 0.0f, 1.0f);
            }
        order.window_x.resize(anchors.size());
        order.window_y.resize(anchors.size());
        for (size_t k = 0; k < anchors.size(); ++k) {
            project(projection, anchors[k], &wx, &wy, &wz);
            order.window_x[k] = wx;
            order.window_y[k] = wy;
            // All anchors share one depth, so index order is as good a drawing order as any other.
            order.stroke_order.push_back(static_cast<int32_t>(k));
            order.stroke_depth.push_back(static_cast<float>(wz));
        }
    }

    PaintPlan plan(const StyleSettings& style, int layers = 1) {
        StyleFrame frame;
        frame.style = &style;
        frame.images = &images;
        frame.projection = projection;
        frame.extent = 1.0f;
        // Read at the time of the call: a test that moves anchor 0 moves this depth with it.
        frame.model_eye_z = anchors[0].z;
        // The layer count comes from the argument, not from the style, and the layers all share
        // the same anchors, normals and order.
        std::vector<StyleLayer> input(static_cast<size_t>(layers));
        for (StyleLayer& l : input) {
            l.anchors = &anchors;
            l.normals = &normals;
            l.order = &order;
        }
        PaintPlan p;
        plan_style_layers(frame, input, p);
        return p;
    }
};

// With jitter and growth at zero a dab's side is exactly the size asked for; the settings not
// named here keep their defaults.
StyleSettings steady_pixels(float pixels) {
    StyleSettings s;
    s.steady = true;
    s.size_unit = SizeUnit::pixels;
    s.stroke_pixels = pixels;
    s.jitter = 0.0f;
    s.growth = 0.0f;
    return s;
}

// The side of a dab's quad in window pixels.
double projected_side(const ProjectionState& v, const StrokeVertex* quad) {
    double x0, y0, z0, x1, y1, z1;
    project(v, Vector3(quad[0].x, quad[0].y, quad[0].z), &x0, &y0, &z0);
    project(v, Vector3(quad[1].x, quad[1].y, quad[1].z), &x1, &y1, &z1);
    return std::hypot(x1 - x0, y1 - y0);
}

TEST(StyleStrokes, OnlyTheDefaultsOfTheStyleSectionPaintTheProgramsOwnLook) {
    StyleSettings s;
    EXPECT_TRUE(paints_own_look(s));
    s.brush = BrushShape::filbert;
    s.strokes = 20000;
    s.orient = true;
    s.curvature = 0.3f;
    s.seed = 12;
    EXPECT_TRUE(paints_own_look(s)) << "the brush, the panel's stroke rows and settings of features that are off";
    // Each call starts from fresh defaults, so every line below shows that its one setting is
    // enough to leave the program's own look.
    const auto changed = [](void (*set)(StyleSettings&)) {
        StyleSettings t;
        set(t);
        return !paints_own_look(t);
    };
    EXPECT_TRUE(changed([](StyleSettings& t) { t.size_unit = SizeUnit::pixels; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.layers = 2; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.stroke_length = 8; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.steady = true; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.spread_by_area = true; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.hue_jitter = 0.1f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.saturation_jitter = 0.1f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.value_jitter = 0.1f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.opacity_min = 0.5f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.opacity_max = 0.5f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.background[1] = 0.5f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.canvas = CanvasKind::paper; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.underpainting = 0.5f; }));
    EXPECT_TRUE(changed([](StyleSettings& t) { t.relief = 0.5f; }));
}

TEST(StyleStrokes, SizesInPixelsAreTheSameAtAnyDepthAndModelSizesShrinkWithDistance) {
    for (const double z : {-2.0, -5.0}) {
        Fixture f(z);
        const PaintPlan p = f.plan(steady_pixels(12.0f));
        ASSERT_EQ(p.layers.size(), 1u);
        ASSERT_EQ(p.layers[0].strokes.size(), 100u);
        // A pixel spans 2 * |z| / 100 eye units, so 12 pixels take a quad 0.48 wide at z = -2 and
        // 1.2 wide at z = -5.
        EXPECT_NEAR(projected_side(f.projection, &p.layers[0].vertices[0]), 12.0, 1e-3) << z;
        EXPECT_NEAR(p.layers[0].strokes[0].length, 12.0, 1e-4);
        StyleSettings model = steady_pixels(12.0f);
        model.size_unit = SizeUnit::model;
        model.stroke_size = 0.1f;
        const PaintPlan q = f.plan(model);
        // 0.1 eye units at distance |z| on a frustum of half-width 1 at 1.
        EXPECT_NEAR(projected_side(f.projection, &q.layers[0].vertices[0]), 0.1 * side / 2.0 / -z, 1e-3) << z;
    }
}

TEST(StyleStrokes, SteadyStrokesDrawNoRandomValueAndComeOutTheSameEachFrame) {
    Fixture f(-3.0);
    StyleSettings s = steady_pixels(10.0f);
    // The variations are switched on so that two equal plans mean repeatable variation, not the
    // lack of any.
    s.jitter = 0.5f;
    s.hue_jitter = 0.2f;
    s.value_jitter = 0.3f;
    s.opacity_min = 0.4f;
    // The first value after seeding is noted and the generator restarted; if it is still the next
    // value after two plans, neither plan drew one.
    std::srand(3);
    const int next = std::rand();
    std::srand(3);
    const PaintPlan a = f.plan(s, 2);
    const PaintPlan b = f.plan(s, 2);
    EXPECT_EQ(std::rand(), next);
    ASSERT_EQ(a.layers[0].vertices.size(), b.layers[0].vertices.size());
    for (size_t k = 0; k < a.layers[0].vertices.size(); ++k) {
        // Compared with == rather than a tolerance, since a steady stroke must not move or change
        // colour even by a rounding error.
        const StrokeVertex &u = a.layers[0].vertices[k], &v = b.layers[0].vertices[k];
        ASSERT_TRUE(u.x == v.x && u.y == v.y && u.z == v.z && u.r == v.r && u.g == v.g && u.b == v.b && u.a == v.a);
    }
    EXPECT_FALSE(a.layers[0].selective);
    EXPECT_TRUE(a.layers[1].selective) << "a finer layer waits for the canvas below it";
    EXPECT_GT(a.layers[1].reference.width, 0) << "and keeps its reference for that";
}

TEST(StyleStrokes, AStyleWithoutSteadyStrokesDrawsTwoValuesPerAnchorOnThePictureInEveryLayer) {
    Fixture f(-3.0);
    StyleSettings s = steady_pixels(10.0f);
    s.steady = false;
    // One anchor off the picture draws nothing.
    f.order.window_x[5] = -4.0;
    std::srand(11);
    // Two values for each of the 99 anchors left on the picture, in each of 3 layers: 594 draws.
    // The layers share one order, so the anchor moved off is missing from all of them.
    for (int k = 0; k < 2 * 99 * 3; ++k) std::rand();
    const int after = std::rand();
    std::srand(11);
    const PaintPlan p = f.plan(s, 3);
    EXPECT_EQ(std::rand(), after);
    EXPECT_EQ(p.layers[0].strokes.size(), 99u);
}

TEST(StyleStrokes, StrokesBehindTheModelOrEdgeOnAreLeftOut) {
    Fixture f(-3.0);
    // Anchors 0..9 a whole unit behind the surface the depth shows; anchors
    // 10..19 on a surface seen edge-on, its normal square to the line of sight.
    for (int k = 0; k < 10; ++k) f.anchors[k].z = -4.0f;
    // The normal (-z, 0, x) has a zero dot product with the anchor (x, y, z), which is also the
    // line of sight from the eye at the origin. Anchor 10 at (-0.45, -0.35, -3) gets (3, 0,
    // -0.45): -1.35 + 1.35 = 0.
    for (int k = 10; k < 20; ++k) f.normals[k] = Vector3(-f.anchors[k].z, 0.0f, f.anchors[k].x);
    const PaintPlan p = f.plan(steady_pixels(10.0f));
    // The two groups do not overlap, so 100 - 10 - 10 strokes remain.
    EXPECT_EQ(p.layers[0].strokes.size(), 80u);
}

TEST(StyleStrokes, TheCanvasComesWithTheUnderpaintingOrTheGrainAndNotOtherwise) {
    Fixture f(-3.0);
    StyleSettings s = steady_pixels(10.0f);
    s.background = {1.0f, 0.0f, 0.0f};
    EXPECT_TRUE(f.plan(s).canvas.empty()) << "the background colour alone is a clear, not a picture";
    s.underpainting = 1.0f;
    const PaintPlan p = f.plan(s);
    ASSERT_EQ(p.canvas.size(), 4u * side * side);
    // This is the first channel of the pixel at (50, 50), four bytes to a pixel. The lit picture
    // holds 200 there and the background is full red, so 150 can come from neither.
    EXPECT_EQ(p.canvas[4 * (50 * side + 50)], 150) << "the wash of the model's grey";
    EXPECT_TRUE(p.canvas_height.empty()) << "no grain, no height";
}

}  // namespace
