// The painter keeps GL's rules: the depth test GL_LESS with depth written
// wherever it passes, the near and far planes, the blend rounded as unorm8,
// bilinear sampling with wrap-around, and a canvas it paints over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cpu_paint/stroke_painter.h"
#include "tests/cpu_paint/stroke_sets.h"

namespace {

// Takes the picture by value, so the caller's canvas stays as it was and can be painted again. The
// viewport has the picture's own size, so the painter paints over it; another size would have it
// cleared first. Strokes go into the batch in the order listed, and a null brush paints plain
// colour.
StrokePicture paint_on(StrokePicture picture, const std::vector<TestStroke>& strokes, const BrushTables* brush,
                       bool keep_depth = false) {
    std::vector<StrokeVertex> batch;
    for (const TestStroke& s : strokes) add_test_stroke(s, batch);
    double projection[16];
    test_projection(picture.width, picture.height, projection);
    const int viewport[4] = {0, 0, picture.width, picture.height};
    PaintSettings settings;
    settings.keep_depth = keep_depth;
    PaintWork work;
    paint_stroke_batch(batch.data(), batch.size(), projection, viewport, brush, settings, work, picture);
    return picture;
}

// Starts from a cleared picture, black with alpha 255 and depth 1, so a first stroke passes
// GL_LESS at any depth below 1.
StrokePicture paint(int width, int height, const std::vector<TestStroke>& strokes, const BrushTables* brush,
                    bool keep_depth = false) {
    StrokePicture picture;
    clear_stroke_picture(width, height, picture);
    return paint_on(picture, strokes, brush, keep_depth);
}

// Row 0 is the bottom one, as in the stroke positions; widening to int makes a failed comparison
// print plain numbers.
std::vector<int> pixel(const StrokePicture& p, int x, int y) {
    const uint8_t* q = &p.rgba[4 * (static_cast<size_t>(y) * p.width + x)];
    return {q[0], q[1], q[2], q[3]};
}

TEST(PainterRules, AStrokeAtTheDepthOfAnEarlierOneDoesNotShowWhereThatOneWasDrawn) {
    // The squares span x 5 to 25 and 15 to 35 at depth 0.5, then 35 to 55 and 25 to 45 at 0.25.
    // Pixel 20 lies in the first two and stays red, pixel 42 in the last two and stays blue;
    // pixels 28 and 30 lie in the second and fourth, where the nearer yellow wins.
    const StrokePicture p = paint(60, 30,
                                  {{15.0f, 15.0f, 20.0f, 0.0f, 0.5f, {255, 0, 0, 255}},
                                   {25.0f, 15.0f, 20.0f, 0.0f, 0.5f, {0, 255, 0, 255}},
                                   {45.0f, 15.0f, 20.0f, 0.0f, 0.25f, {0, 0, 255, 255}},
                                   {35.0f, 15.0f, 20.0f, 0.0f, 0.25f, {255, 255, 0, 255}}},
                                  nullptr, true);
    EXPECT_EQ(pixel(p, 20, 15), (std::vector<int>{255, 0, 0, 255})) << "the equal depth passed";
    EXPECT_EQ(pixel(p, 30, 15), (std::vector<int>{255, 255, 0, 255})) << "a nearer stroke was hidden";
    EXPECT_EQ(pixel(p, 42, 15), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(p, 28, 15), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_FLOAT_EQ(p.depth[15 * 60 + 20], 0.5f);
    EXPECT_FLOAT_EQ(p.depth[15 * 60 + 30], 0.25f);
    EXPECT_FLOAT_EQ(p.depth[15 * 60 + 58], 1.0f) << "the cleared depth";
}

TEST(PainterRules, DepthIsWrittenWhereTheBrushIsClear) {
    // The brush's rim is clear: the first stroke shows nothing there, yet a
    // second stroke at its depth is hidden there as GL hides it.
    const BrushTables brush = make_brush_tables(test_brush(32, 32, true));
    // Both squares cover the whole picture. Pixel (1, 1) maps to 0.0375 of the brush each way,
    // about 1.31 radii from its middle, where alpha is 0. The middle texels have alpha 255, so
    // white covers fully there, and red at the same depth would replace it if it passed.
    const StrokePicture p = paint(40, 40,
                                  {{20.0f, 20.0f, 40.0f, 0.0f, 0.5f, {255, 255, 255, 255}},
                                   {20.0f, 20.0f, 40.0f, 0.0f, 0.5f, {255, 0, 0, 255}}},
                                  &brush);
    EXPECT_EQ(pixel(p, 1, 1), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 20, 20), (std::vector<int>{255, 255, 255, 255}));
}

TEST(PainterRules, StrokesBeforeTheNearPlaneOrPastTheFarOneAreClipped) {
    // test_projection makes window depth equal to the stroke's depth, so -0.01 falls just before
    // the near plane, 1.5 past the far one and 0 exactly on the near plane.
    const StrokePicture p = paint(30, 30,
                                  {{10.0f, 15.0f, 10.0f, 0.0f, -0.01f, {255, 0, 0, 255}},
                                   {20.0f, 15.0f, 10.0f, 0.0f, 1.5f, {0, 255, 0, 255}},
                                   {15.0f, 25.0f, 6.0f, 0.0f, 0.0f, {0, 0, 255, 255}}},
                                  nullptr);
    EXPECT_EQ(pixel(p, 10, 15), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 20, 15), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 15, 25), (std::vector<int>{0, 0, 255, 255})) << "the near plane itself is inside";
}

TEST(PainterRules, TheBlendRoundsEachProductAsUnorm8Does) {
    // 200 x 128 / 255 = 100.39, 100 x 128 / 255 = 50.20, 50 x 128 / 255 = 25.10;
    // then blue at 128 over them: 100 x 127 / 255 = 49.80, 50 x 127 / 255 = 24.90,
    // 255 x 128 / 255 = 128 plus 25 x 127 / 255 = 12.45.
    const StrokePicture p = paint(20, 20,
                                  {{10.0f, 10.0f, 10.0f, 0.0f, 0.5f, {200, 100, 50, 128}},
                                   {10.0f, 10.0f, 6.0f, 0.0f, 0.4f, {0, 0, 255, 128}}},
                                  nullptr);
    // The first square spans 5 to 15 and the second 7 to 13, so pixel 6 shows one blend and pixel
    // 10 both. Each product is rounded before the sum: blue at pixel 10 is 128 + 12 = 140.
    EXPECT_EQ(pixel(p, 6, 6), (std::vector<int>{100, 50, 25, 255}));
    EXPECT_EQ(pixel(p, 10, 10), (std::vector<int>{50, 25, 140, 255}));
}

TEST(PainterRules, TheBrushIsSampledBilinearlyAndWrapsAround) {
    // Two texel columns, red 0 and 200, spread over four pixels: the pixel
    // centres fall a quarter of a texel from the texel centres, and the
    // outer ones blend with the opposite column (GL_REPEAT), not their own.
    BrushTexels texels;
    texels.width = 2;
    texels.height = 2;
    texels.rgba = {0, 255, 255, 255, 200, 255, 255, 255, 0, 255, 255, 255, 200, 255, 255, 255};
    const BrushTables brush = make_brush_tables(texels);
    ASSERT_FALSE(brush.white);
    // Pixel 0's centre is at 0.25 texels, a quarter before the centre of texel 0, so it takes 0.75
    // x 0 + 0.25 x 200 = 50 with the wrapped column. Clamping would give 0 there, and 200 at pixel
    // 3 in place of 150.
    const StrokePicture p = paint(4, 4, {{2.0f, 2.0f, 4.0f, 0.0f, 0.5f, {255, 255, 255, 255}}}, &brush);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(pixel(p, 0, y)[0], 50);
        EXPECT_EQ(pixel(p, 1, y)[0], 50);
        EXPECT_EQ(pixel(p, 2, y)[0], 150);
        EXPECT_EQ(pixel(p, 3, y)[0], 150);
        EXPECT_EQ(pixel(p, 1, y)[1], 255);
    }
    // At texel centres the sample is the texel.
    const StrokePicture exact = paint(2, 2, {{1.0f, 1.0f, 2.0f, 0.0f, 0.5f, {255, 255, 255, 255}}}, &brush);
    EXPECT_EQ(pixel(exact, 0, 0)[0], 0);
    EXPECT_EQ(pixel(exact, 1, 1)[0], 200);
}

TEST(PainterRules, TheWhiteBrushPathGivesTheGeneralPathsBytes) {
    const BrushTables white = make_brush_tables(test_brush(37, 23, true));
    ASSERT_TRUE(white.white);
    ASSERT_TRUE(white.red.empty());
    // The same brush with the flag off goes down the general path, which reads colour tables. A
    // white brush has none, so they are filled with full values, one entry for each alpha entry.
    BrushTables general = white;
    general.white = false;
    for (std::vector<uint32_t>* c : {&general.red, &general.green, &general.blue}) c->assign(white.alpha.size(), ~0u);
    std::vector<TestStroke> strokes;
    // Depth falls from 0.9 to 0.12, so each stroke passes over those before it. The colours stay
    // within a byte: at k = 39 red is 234 and green 55.
    for (int k = 0; k < 40; ++k)
        strokes.push_back({10.0f + 3.1f * k, 12.0f + 1.7f * k, 15.0f + k, 9.0f * k, 0.9f - 0.02f * k,
                           {static_cast<uint8_t>(6 * k), static_cast<uint8_t>(250 - 5 * k), 99, 255}});
    const StrokePicture a = paint(150, 90, strokes, &white), b = paint(150, 90, strokes, &general);
    EXPECT_TRUE(a.rgba == b.rgba);
}

TEST(PainterRules, TheCanvasShowsWhereNoStrokeCoversItAndKeepsItsAlpha) {
    StrokePicture canvas;
    clear_stroke_picture(16, 8, canvas);
    // Alpha 77 rather than the cleared 255 lets the test see whether a stroke's alpha is written
    // to the canvas or only weighs the colours.
    for (size_t i = 0; i < canvas.rgba.size(); i += 4) {
        canvas.rgba[i] = 90;
        canvas.rgba[i + 1] = 60;
        canvas.rgba[i + 2] = 30;
        canvas.rgba[i + 3] = 77;
    }
    // 40 x 128 / 255 = 20.08, 90 x 127 / 255 = 44.82: 20 + 45.
    const StrokePicture p = paint_on(canvas, {{4.0f, 4.0f, 4.0f, 0.0f, 0.5f, {40, 40, 40, 128}}}, nullptr);
    EXPECT_EQ(pixel(p, 12, 4), (std::vector<int>{90, 60, 30, 77}));
    // Green and blue go the same way: 60 x 127 / 255 = 29.88 and 30 x 127 / 255 = 14.94, giving 20
    // + 30 and 20 + 15.
    EXPECT_EQ(pixel(p, 4, 4), (std::vector<int>{65, 50, 35, 77}));
}

TEST(PainterRules, FrontToBackStopsUnderAnOpaqueStrokeAndOtherwiseKeepsThePicture) {
    // The nearest stroke, opaque, is all that shows where it lies; in front
    // of half-clear strokes the two orders agree within a level or two.
    std::vector<TestStroke> strokes;
    for (int k = 0; k < 60; ++k)
        strokes.push_back({20.0f + (k % 7) * 3.0f, 20.0f + (k % 5) * 2.5f, 24.0f, 7.0f * k, 0.9f - 0.01f * k,
                           {static_cast<uint8_t>(4 * k), 200, static_cast<uint8_t>(250 - 4 * k), 120}});
    strokes.push_back({30.0f, 30.0f, 10.0f, 0.0f, 0.1f, {10, 20, 30, 255}});
    StrokePicture canvas;
    clear_stroke_picture(60, 60, canvas);
    const StrokePicture back = paint_on(canvas, strokes, nullptr);
    std::vector<StrokeVertex> batch;
    for (const TestStroke& s : strokes) add_test_stroke(s, batch);
    double projection[16];
    test_projection(60, 60, projection);
    const int viewport[4] = {0, 0, 60, 60};
    PaintSettings settings;
    settings.front_to_back = true;
    PaintWork work;
    StrokePicture front = canvas;
    paint_stroke_batch(batch.data(), batch.size(), projection, viewport, nullptr, settings, work, front);
    EXPECT_EQ(pixel(front, 30, 30), (std::vector<int>{10, 20, 30, 255}));
    int largest = 0;
    // Blending in the other order rounds at other steps, so the bytes are held to a small
    // difference and not to equality.
    for (size_t i = 0; i < back.rgba.size(); ++i) largest = std::max(largest, std::abs(back.rgba[i] - front.rgba[i]));
    EXPECT_LE(largest, 3);
    // Pixel 20 lies outside the opaque square, which spans 25 to 35, so the half-clear strokes
    // must show here; two blank pictures would also have agreed.
    EXPECT_NE(pixel(front, 20, 20), (std::vector<int>{0, 0, 0, 255}));
}

TEST(PainterRules, APictureOfAnotherSizeIsClearedToTheViewports) {
    StrokePicture picture;
    clear_stroke_picture(3, 3, picture);
    std::vector<StrokeVertex> batch;
    add_test_stroke({5.0f, 5.0f, 4.0f, 0.0f, 0.5f, {255, 0, 0, 255}}, batch);
    double projection[16];
    test_projection(10, 8, projection);
    const int viewport[4] = {0, 0, 10, 8};
    PaintWork work;
    paint_stroke_batch(batch.data(), batch.size(), projection, viewport, nullptr, PaintSettings(), work, picture);
    ASSERT_EQ(picture.width, 10);
    ASSERT_EQ(picture.height, 8);
    EXPECT_EQ(pixel(picture, 5, 5), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 0, 0), (std::vector<int>{0, 0, 0, 255}));

    // A viewport of no width must leave an empty picture, even though the same batch and work
    // buffers have just painted one of 10 by 8.
    const int empty[4] = {0, 0, 0, 8};
    paint_stroke_batch(batch.data(), batch.size(), projection, empty, nullptr, PaintSettings(), work, picture);
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.rgba.empty());
}

}  // namespace
