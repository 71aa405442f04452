// The plain kernel and every SIMD width compiled give the same bytes, for
// any number of threads and any tile size, on a table of stroke sets.
#define HWY_COMPILE_ALL_ATTAINABLE
#include <hwy/targets.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cpu_paint/span_kernel.h"
#include "cpu_paint/stroke_painter.h"
#include "tests/cpu_paint/stroke_sets.h"

namespace {

struct StrokeSet {
    // Also names the test instance, so it may hold only letters, digits and underscores and must
    // differ from the other sets' names.
    const char* name;
    int width, height;
    std::vector<TestStroke> strokes;
};

// GoogleTest finds this overload by the argument's type; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const StrokeSet& s, std::ostream* os) { *os << s.name; }

// Many strokes of every size and turn over the whole picture, back to
// front, some at depths already taken.
std::vector<TestStroke> crowd(int width, int height, int count) {
    std::vector<TestStroke> strokes;
    // The fixed seed repeats the crowd from run to run on one C library. Another library's rand
    // may draw other strokes, which does no harm, as the paths are compared with one another and
    // not with stored bytes.
    std::srand(7);
    for (int k = 0; k < count; ++k) {
        // Integer division puts three strokes in a row at one depth: with 3000 strokes, k = 0, 1
        // and 2 lie at 0.9 and k = 2997 to 2999 at about 0.634.
        const float depth = 0.9f - 0.8f * static_cast<float>(k / 3) / static_cast<float>(count);
        strokes.push_back({static_cast<float>(std::rand() % (width + 40) - 20) + 0.37f,
                           static_cast<float>(std::rand() % (height + 40) - 20) + 0.61f,
                           static_cast<float>(1 + std::rand() % 90), static_cast<float>(std::rand() % 360), depth,
                           {static_cast<uint8_t>(std::rand()), static_cast<uint8_t>(std::rand()),
                            static_cast<uint8_t>(std::rand()), static_cast<uint8_t>(k % 5 == 0 ? 128 : 255)}});
    }
    return strokes;
}

// In the tiny set the square of side 0.6 about (10.5, 10.5) holds one pixel centre and the one of
// side 0.01 about (30, 20) holds none. At the other end, the sides 180 and 260 exceed the largest
// tile tested, 64.
std::vector<StrokeSet> stroke_sets() {
    return {
        {"one_stroke", 64, 64, {{32.0f, 32.0f, 40.0f, 0.0f, 0.5f, {200, 100, 50, 255}}}},
        {"edges_and_corners",
         97,
         61,
         {{0.0f, 0.0f, 30.0f, 0.0f, 0.5f, {255, 0, 0, 255}},
          {97.0f, 0.0f, 30.0f, 10.0f, 0.4f, {0, 255, 0, 255}},
          {0.0f, 61.0f, 30.0f, 20.0f, 0.3f, {0, 0, 255, 255}},
          {97.0f, 61.0f, 30.0f, 30.0f, 0.2f, {255, 255, 0, 255}},
          {48.5f, 0.2f, 20.0f, 45.0f, 0.1f, {0, 255, 255, 255}},
          {96.9f, 30.0f, 20.0f, 0.0f, 0.05f, {255, 0, 255, 255}}}},
        {"equal_depths",
         80,
         80,
         {{30.0f, 30.0f, 40.0f, 0.0f, 0.5f, {255, 0, 0, 255}},
          {45.0f, 45.0f, 40.0f, 0.0f, 0.5f, {0, 255, 0, 255}},
          {40.0f, 40.0f, 30.0f, 15.0f, 0.25f, {0, 0, 255, 255}},
          {50.0f, 35.0f, 30.0f, 15.0f, 0.25f, {255, 255, 255, 255}}}},
        {"rotated", 120, 90, {{60.0f, 45.0f, 70.0f, 33.0f, 0.5f, {10, 200, 90, 255}},
                              {50.3f, 40.7f, 50.0f, -71.5f, 0.4f, {250, 20, 90, 200}}}},
        {"tiny", 40, 30, {{10.5f, 10.5f, 0.6f, 0.0f, 0.5f, {255, 255, 255, 255}},
                          {20.2f, 15.7f, 1.3f, 45.0f, 0.4f, {255, 128, 0, 255}},
                          {30.0f, 20.0f, 0.01f, 0.0f, 0.3f, {0, 0, 255, 255}}}},
        {"larger_than_a_tile", 300, 200, {{150.0f, 100.0f, 180.0f, 12.0f, 0.5f, {90, 80, 70, 255}},
                                          {140.0f, 110.0f, 260.0f, 0.0f, 0.4f, {200, 210, 220, 100}}}},
        {"one_pixel_picture", 1, 1, {{0.5f, 0.5f, 3.0f, 0.0f, 0.5f, {100, 150, 200, 255}},
                                     {0.4f, 0.6f, 2.0f, 60.0f, 0.3f, {10, 20, 30, 128}}}},
        {"crowd_503_by_601", 503, 601, crowd(503, 601, 3000)},
    };
}

struct BrushCase {
    const char* name;
    bool textured, white;
};

// The untextured case still builds coloured tables, which satisfies the check on white, but passes
// null for the brush.
const BrushCase brushes[] = {{"untextured", false, false}, {"white_brush", true, true}, {"coloured_brush", true, false}};

StrokePicture paint(const StrokeSet& set, const BrushTables* brush, const PaintSettings& settings) {
    std::vector<StrokeVertex> batch;
    for (const TestStroke& s : set.strokes) add_test_stroke(s, batch);
    double projection[16];
    test_projection(set.width, set.height, projection);
    const int viewport[4] = {0, 0, set.width, set.height};
    // Starts empty, so the painter sizes and clears it to the viewport and no run sees what an
    // earlier one left.
    StrokePicture picture;
    PaintWork work;
    paint_stroke_batch(batch.data(), batch.size(), projection, viewport, brush, settings, work, picture);
    return picture;
}

size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Two different sizes have a larger one above 0, so a picture of the wrong size cannot pass
    // for equal.
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class SpanPaths : public ::testing::TestWithParam<StrokeSet> {};

TEST_P(SpanPaths, EveryWidthThreadCountAndTileSizeGivesThePlainKernelsBytes) {
    const StrokeSet& set = GetParam();
    for (const BrushCase& b : brushes)
      for (const bool front_to_back : {false, true}) {
        SCOPED_TRACE(b.name);
        SCOPED_TRACE(front_to_back ? "front to back" : "back to front");
        const BrushTables tables = make_brush_tables(test_brush(61, 47, b.white));
        ASSERT_EQ(tables.white, b.white);
        const BrushTables* brush = b.textured ? &tables : nullptr;
        PaintSettings plain;
        // The plain kernel on one thread sets the expected bytes. They are painted anew for each
        // brush and order, which may change the picture, while path, threads and tiles must not.
        plain.path = SpanPath::scalar;
        plain.one_thread = true;
        plain.keep_depth = !front_to_back;
        plain.front_to_back = front_to_back;
        const StrokePicture expected = paint(set, brush, plain);
        StrokePicture canvas;
        clear_stroke_picture(set.width, set.height, canvas);
        // Without this, a set that painted nothing would let the comparisons below succeed on
        // blank pictures.
        EXPECT_NE(differing(expected.rgba, canvas.rgba), 0u) << "the set paints nothing";

        for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
            // Restricts Highway's dispatch to this one target, so it has to come before the name
            // is read and anything is painted.
            hwy::SetSupportedTargetsForTest(target);
            SCOPED_TRACE(simd_target_name());
            for (const int side : {64, 16, 48}) {
                PaintSettings simd;
                simd.tile_side = side;
                simd.keep_depth = !front_to_back;
                simd.front_to_back = front_to_back;
                const StrokePicture got = paint(set, brush, simd);
                EXPECT_EQ(differing(got.rgba, expected.rgba), 0u) << "tile side " << side;
                EXPECT_TRUE(got.depth == expected.depth) << "tile side " << side;
            }
        }
        // 0 lifts the restriction; otherwise later painting would stay on the last target forced.
        hwy::SetSupportedTargetsForTest(0);
        PaintSettings scalar_in_pool = plain;
        scalar_in_pool.one_thread = false;
        EXPECT_EQ(differing(paint(set, brush, scalar_in_pool).rgba, expected.rgba), 0u) << "plain kernel on the pool";
      }
}

INSTANTIATE_TEST_SUITE_P(Sets, SpanPaths, ::testing::ValuesIn(stroke_sets()),
                         [](const ::testing::TestParamInfo<StrokeSet>& p) { return std::string(p.param.name); });

TEST(SpanPaths, MoreThanOneWidthIsCompiledAndChosenByTheTest) {
    std::vector<std::string> names;
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        names.push_back(simd_target_name());
    }
    // Reset before the ASSERT_GE, which returns from the test when it fails.
    hwy::SetSupportedTargetsForTest(0);
    ASSERT_GE(names.size(), 2u);
    // If forcing a target had no effect, the same name would come back each time.
    for (size_t k = 1; k < names.size(); ++k) EXPECT_NE(names[k], names[0]);
}

}  // namespace
