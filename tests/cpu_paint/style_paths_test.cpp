// A painting style's frame on the CPU: the plain kernel and every SIMD width
// give the same bytes of colour and of height, for any number of threads
// and any tile size, on a plan of dabs and long strokes' strips over a
// non-black canvas with a finer layer and relief; and the frame keeps GL's
// rules for styles: no depth test, the canvas under the paint, the heights
// the strokes white, a finer layer chosen from the picture painted so far.
#define HWY_COMPILE_ALL_ATTAINABLE
#include <hwy/targets.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cpu_paint/span_kernel.h"
#include "cpu_paint/style_painter.h"
#include "painterly/frame_images.h"
#include "painterly/layer_reference.h"
#include "tests/cpu_paint/stroke_sets.h"

namespace {

// The view of stroke_sets.h: eye x and y are window pixels, eye z -0.5 is
// window depth 0.5.
ProjectionState test_view(int width, int height) {
    ProjectionState view{};
    for (int k = 0; k < 16; ++k) view.modelview[k] = k % 5 == 0 ? 1.0 : 0.0;
    test_projection(width, height, view.projection);
    view.viewport[2] = width;
    view.viewport[3] = height;
    return view;
}

// A reference dark left of x = edge, light from it, over the whole picture.
void edge_reference(int width, int height, int edge, LayerReference& reference) {
    FrameImages images;
    images.width = width;
    images.height = height;
    images.color_image.resize(4 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &images.color_image[4 * (static_cast<size_t>(y) * width + x)];
            p[0] = p[1] = p[2] = x < edge ? 40 : 220;
            p[3] = 255;
        }
    make_layer_reference(images, std::vector<uint8_t>(static_cast<size_t>(width) * height, 1), 1.0f, reference);
}

// A canvas of colour and grain that no stroke paints: no channel is 0.
void patterned_canvas(int width, int height, PaintPlan& plan) {
    plan.canvas.resize(4 * static_cast<size_t>(width) * height);
    plan.canvas_height.resize(plan.canvas.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* c = &plan.canvas[4 * (static_cast<size_t>(y) * width + x)];
            uint8_t* h = &plan.canvas_height[4 * (static_cast<size_t>(y) * width + x)];
            c[0] = static_cast<uint8_t>(180 + (x * 7 + y * 3) % 60);
            c[1] = static_cast<uint8_t>(150 + (x ^ y) % 50);
            c[2] = 120;
            c[3] = 255;
            h[0] = h[1] = h[2] = static_cast<uint8_t>(((x / 3 + y / 2) % 5) * 12);
            h[3] = 255;
        }
}

// A style's plan of `layers` empty layers over the background colour alone.
PaintPlan empty_plan(int width, int height, size_t layers, const std::array<float, 3>& background) {
    PaintPlan plan;
    plan.own_look = false;
    plan.width = width;
    plan.height = height;
    plan.projection = test_view(width, height);
    plan.background = background;
    plan.layers.resize(layers);
    return plan;
}

// Dabs and strips of every size over the picture, with opacities, then a
// finer layer of small dabs around a sharp edge of its reference.
PaintPlan style_plan(int width, int height, float relief) {
    PaintPlan plan = empty_plan(width, height, 2, {0.3f, 0.5f, 0.7f});
    patterned_canvas(width, height, plan);
    plan.relief = relief;
    plan.layer_threshold = 20.0f;
    std::srand(11);
    std::vector<StrokeVertex>& coarse = plan.layers[0].vertices;
    const int count = 40 + width * height / 400;
    for (int k = 0; k < count; ++k) {
        const uint8_t rgba[4] = {static_cast<uint8_t>(std::rand()), static_cast<uint8_t>(std::rand()),
                                 static_cast<uint8_t>(std::rand()), static_cast<uint8_t>(60 + std::rand() % 196)};
        const float x = static_cast<float>(std::rand() % (width + 20) - 10) + 0.3f;
        const float y = static_cast<float>(std::rand() % (height + 20) - 10) + 0.7f;
        if (k % 3 == 0)
            add_test_strip(x, y, 5.0f + std::rand() % 60, static_cast<float>(std::rand() % 360), 2 + k % 7,
                           2.0f + std::rand() % 20, 0.9f - 0.8f * k / count, rgba, coarse);
        else
            add_test_stroke({x, y, static_cast<float>(1 + std::rand() % 50), static_cast<float>(std::rand() % 360),
                             0.2f + 0.7f * static_cast<float>(std::rand() % 100) / 100.0f,
                             {rgba[0], rgba[1], rgba[2], rgba[3]}},
                            coarse);
    }
    plan.layers[0].strokes.resize(coarse.size() / 4);
    PlannedLayer& fine = plan.layers[1];
    fine.selective = true;
    edge_reference(width, height, width / 2, fine.reference);
    for (int y = 1; y < height; y += 3)
        for (int x = 1; x < width; x += 3) {
            LayerStroke s;
            s.x = x + 0.5f;
            s.y = y + 0.5f;
            s.eye_z = -0.5f;
            s.length = 4.0f;
            s.angle = static_cast<float>((x * 13 + y * 7) % 180);
            s.rgba[0] = s.rgba[1] = s.rgba[2] = x < width / 2 ? 0.16f : 0.86f;
            s.rgba[3] = 0.9f;
            fine.strokes.push_back(s);
        }
    return plan;
}

struct StylePictures {
    StrokePicture colour;
    StylePaintWork work;
    int strokes = 0;
};

void paint(const PaintPlan& plan, const BrushTables* brush, const PaintSettings& settings, StylePictures& out) {
    const int viewport[4] = {0, 0, plan.width, plan.height};
    out.strokes =
        paint_style_plan(plan, plan.projection.projection, viewport, brush, settings, out.work, out.colour);
}

size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

std::vector<int> pixel(const StrokePicture& p, int x, int y) {
    const uint8_t* q = &p.rgba[4 * (static_cast<size_t>(y) * p.width + x)];
    return {q[0], q[1], q[2], q[3]};
}

struct Size {
    const char* name;
    int width, height;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

const Size sizes[] = {{"one_pixel", 1, 1}, {"odd_97_by_61", 97, 61}, {"odd_503_by_601", 503, 601}};

class StylePaths : public ::testing::TestWithParam<Size> {};

TEST_P(StylePaths, EveryWidthThreadCountAndTileSizeGivesThePlainKernelsColourAndHeight) {
    const Size& size = GetParam();
    const PaintPlan plan = style_plan(size.width, size.height, 0.8f);
    const struct {
        const char* name;
        bool textured, white;
    } brushes[] = {{"untextured", false, false}, {"white_brush", true, true}, {"coloured_brush", true, false}};
    for (const auto& b : brushes) {
        SCOPED_TRACE(b.name);
        const BrushTables tables = make_brush_tables(test_brush(37, 23, b.white));
        const BrushTables* brush = b.textured ? &tables : nullptr;
        PaintSettings plain;
        plain.path = SpanPath::scalar;
        plain.one_thread = true;
        StylePictures expected;
        paint(plan, brush, plain, expected);
        StrokePicture canvas;
        start_style_canvas(plan, size.width, size.height, canvas);
        EXPECT_NE(differing(expected.colour.rgba, canvas.rgba), 0u) << "the plan paints nothing";
        ASSERT_EQ(expected.work.height.rgba.size(), expected.colour.rgba.size());
        EXPECT_NE(differing(expected.work.height.rgba, plan.canvas_height), 0u) << "no height laid";

        for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            SCOPED_TRACE(simd_target_name());
            for (const int side : {64, 16, 48}) {
                PaintSettings simd;
                simd.tile_side = side;
                StylePictures got;
                paint(plan, brush, simd, got);
                EXPECT_EQ(differing(got.colour.rgba, expected.colour.rgba), 0u) << "tile side " << side;
                EXPECT_EQ(differing(got.work.height.rgba, expected.work.height.rgba), 0u) << "tile side " << side;
                EXPECT_EQ(got.strokes, expected.strokes);
            }
        }
        hwy::SetSupportedTargetsForTest(0);
        PaintSettings plain_in_pool = plain;
        plain_in_pool.one_thread = false;
        StylePictures pooled;
        paint(plan, brush, plain_in_pool, pooled);
        EXPECT_EQ(differing(pooled.colour.rgba, expected.colour.rgba), 0u) << "plain kernel on the pool";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StylePaths, ::testing::ValuesIn(sizes),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

// A plan of one layer of the given dabs, on the background colour alone.
PaintPlan dab_plan(int width, int height, const std::vector<TestStroke>& strokes) {
    PaintPlan plan = empty_plan(width, height, 1, {0.2f, 0.4f, 1.5f});
    for (const TestStroke& s : strokes) add_test_stroke(s, plan.layers[0].vertices);
    plan.layers[0].strokes.resize(strokes.size());
    return plan;
}

TEST(StylePainter, EachStrokeLiesOverAllBeforeItWhateverItsDepth) {
    // The second stroke lies behind the first: with the depth test it would
    // be hidden where they overlap.
    const PaintPlan plan = dab_plan(60, 30, {{20.0f, 15.0f, 20.0f, 0.0f, 0.2f, {255, 0, 0, 255}},
                                             {30.0f, 15.0f, 20.0f, 0.0f, 0.8f, {0, 255, 0, 255}}});
    StylePictures p;
    paint(plan, nullptr, PaintSettings(), p);
    EXPECT_EQ(p.strokes, 2);
    EXPECT_EQ(pixel(p.colour, 25, 15), (std::vector<int>{0, 255, 0, 255})) << "the farther stroke hidden";
    EXPECT_EQ(pixel(p.colour, 12, 15), (std::vector<int>{255, 0, 0, 255}));
    // The background as GL clears to it: each channel clamped, times 255, rounded.
    EXPECT_EQ(pixel(p.colour, 55, 2), (std::vector<int>{51, 102, 255, 255}));
}

TEST(StylePainter, TheCanvasLiesUnderThePaintAndItsGrainUnderTheHeight) {
    PaintPlan plan = dab_plan(61, 33, {{20.5f, 16.5f, 11.0f, 0.0f, 0.5f, {0, 0, 0, 255}},
                                       {45.5f, 16.5f, 11.0f, 0.0f, 0.5f, {0, 0, 0, 128}}});
    patterned_canvas(61, 33, plan);
    StylePictures flat;
    paint(plan, nullptr, PaintSettings(), flat);
    EXPECT_EQ(pixel(flat.colour, 3, 30), pixel(StrokePicture{61, 33, plan.canvas, {}}, 3, 30));
    EXPECT_EQ(pixel(flat.colour, 20, 16), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_TRUE(flat.work.height.rgba.empty()) << "no height picture without relief";

    plan.relief = 1.0f;
    StylePictures raised;
    paint(plan, nullptr, PaintSettings(), raised);
    const StrokePicture& h = raised.work.height;
    ASSERT_EQ(h.width, 61);
    ASSERT_EQ(h.height, 33);
    EXPECT_EQ(pixel(h, 20, 16)[0], 255) << "an opaque stroke's full height";
    // Half opacity over grain g: 255 x 128 / 255 + g x 127 / 255, rounded per product.
    const int g = plan.canvas_height[4 * (16 * 61 + 45)];
    EXPECT_EQ(pixel(h, 45, 16)[0], 128 + ((g * 127 + 128 + ((g * 127 + 128) >> 8)) >> 8));
    EXPECT_EQ(pixel(h, 3, 30)[0], plan.canvas_height[4 * (30 * 61 + 3)]) << "the grain where no stroke lies";
    EXPECT_NE(differing(raised.colour.rgba, flat.colour.rgba), 0u) << "the relief lit nothing";
    EXPECT_EQ(pixel(raised.colour, 20, 16), (std::vector<int>{0, 0, 0, 255})) << "black lit stays black";
}

// The chosen quads whose first corner lies 6 pixels or more inside the
// picture (the reference's blur reaches past its border, where the error
// rises on its own).
size_t inner_strokes(const std::vector<StrokeVertex>& quads, int width, int height) {
    size_t n = 0;
    for (size_t i = 0; i < quads.size(); i += 4)
        n += quads[i].x > 6.0f && quads[i].x < width - 6.0f && quads[i].y > 6.0f && quads[i].y < height - 6.0f;
    return n;
}

TEST(StylePainter, AFinerLayerIsChosenFromThePicturePaintedSoFar) {
    const int width = 120, height = 40;
    PaintPlan plan = style_plan(width, height, 0.0f);
    // Below the finer layer, first a canvas that misses the edge, then one
    // that matches the reference: only the first calls for fine strokes.
    plan.layers[0].vertices.clear();
    plan.layers[0].strokes.clear();
    plan.canvas.assign(4 * width * height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) plan.canvas[4 * (y * width + x) + k] = 130;
    StylePictures missed;
    paint(plan, nullptr, PaintSettings(), missed);
    EXPECT_GT(inner_strokes(missed.work.chosen[1], width, height), 0u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) plan.canvas[4 * (y * width + x) + k] = x < width / 2 ? 40 : 220;
    StylePictures matched;
    paint(plan, nullptr, PaintSettings(), matched);
    EXPECT_EQ(inner_strokes(matched.work.chosen[1], width, height), 0u)
        << "fine strokes where the picture so far already matches";
    EXPECT_LT(matched.strokes, missed.strokes);
}

}  // namespace
