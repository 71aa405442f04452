// Paint relief and the canvas under the paint.
#include <gtest/gtest.h>

#include <vector>

#include "painterly/canvas_picture.h"
#include "painterly/frame_images.h"
#include "painterly/layer_reference.h"
#include "painterly/paint_relief.h"

namespace {

// Wide enough that the pixels checked in row 16 lie well away from the picture's borders.
constexpr int side = 32;

// Fills all four bytes of a pixel with the value, alpha included. The same helper therefore serves
// as a colour picture and as a height picture without slopes.
std::vector<uint8_t> grey_picture(uint8_t value) { return std::vector<uint8_t>(4 * side * side, value); }

// Height 255 on a band of columns 12..19, 0 elsewhere: a ridge of paint
// running up the picture.
std::vector<uint8_t> ridge() {
    // The height is written to the first byte of a pixel only; the other three stay 0.
    std::vector<uint8_t> h(4 * side * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 12; x < 20; ++x) h[4 * (y * side + x)] = 255;
    return h;
}

TEST(PaintRelief, FlatPaintKeepsItsColourExactly) {
    std::vector<uint8_t> colour = grey_picture(100);
    // The flat height is 77 rather than 0, so the test also shows that height as such changes
    // nothing: without a slope the colour must come back byte for byte, even at relief 1.
    const std::vector<uint8_t> flat = grey_picture(77);
    light_relief(colour.data(), flat.data(), side, side, 1.0f);
    EXPECT_EQ(colour, grey_picture(100));
    std::vector<uint8_t> unlit = grey_picture(100);
    const std::vector<uint8_t> h = ridge();
    light_relief(unlit.data(), h.data(), side, side, 0.0f);
    EXPECT_EQ(unlit, grey_picture(100)) << "relief 0 lights nothing";
}

TEST(PaintRelief, ARidgeIsLitOnTheSideTowardTheLightAndShadedOnTheOther) {
    std::vector<uint8_t> colour = grey_picture(100);
    const std::vector<uint8_t> h = ridge();
    light_relief(colour.data(), h.data(), side, side, 0.5f);
    // Reads the red byte, which is enough here because the picture starts out grey.
    const auto at = [&](int x, int y) { return colour[4 * (y * side + x)]; };
    // The light comes from the left: the ridge's left flank faces it.
    EXPECT_GT(at(12, 16), 100);
    // Column 11 is outside the ridge and 12 is on it, yet both must brighten. The slope has to be
    // felt on both sides of the step, and likewise at 19 and 20 on the shaded flank.
    EXPECT_GT(at(11, 16), 100);
    EXPECT_LT(at(19, 16), 100);
    EXPECT_LT(at(20, 16), 100);
    EXPECT_EQ(at(15, 16), 100) << "the ridge's flat top";
    EXPECT_EQ(at(4, 16), 100) << "the flat canvas beside it";
    // Alpha is read at column 12, where the light did change the colour, so an alpha lit along
    // with it would show.
    EXPECT_EQ(colour[4 * (16 * side + 12) + 3], 100) << "alpha stays as it was";
}

TEST(CanvasPicture, TheBackgroundAloneWithoutAGrainAndTheGrainTiledWithIt) {
    std::vector<uint8_t> colour, height;
    // The null grain of size 0 x 0 means no grain. The background is scaled to bytes with
    // rounding: 0.5 gives 127.5 + 0.5 = 128, 1.0 gives 255, and the height stays 0.
    make_canvas_picture({0.5f, 1.0f, 0.0f}, nullptr, 0, 0, 3, 2, colour, height);
    ASSERT_EQ(colour.size(), 24u);
    for (size_t i = 0; i < colour.size(); i += 4) {
        EXPECT_EQ(colour[i], 128);
        EXPECT_EQ(colour[i + 1], 255);
        EXPECT_EQ(colour[i + 2], 0);
        EXPECT_EQ(colour[i + 3], 255);
        EXPECT_EQ(height[i], 0);
    }
    // A 2 x 1 grain of 0 and 255 over a picture 5 wide.
    const uint8_t grain[2] = {0, 255};
    // The vectors still hold the 3 x 2 picture, so the call has to replace their contents and
    // size. Width 5 is no multiple of the grain's 2: column 4 begins a third tile and is dark
    // again, and row 1 repeats the grain's single row.
    make_canvas_picture({0.5f, 0.5f, 0.5f}, grain, 2, 1, 5, 2, colour, height);
    // Grain is measured from 128: 0 counts as -1 and darkens by the full contrast, while 255
    // counts as 127/128 and brightens by slightly less.
    const uint8_t dark = static_cast<uint8_t>(127.5f * (1.0f - grain_contrast) + 0.5f);
    const uint8_t light = static_cast<uint8_t>(127.5f * (1.0f + grain_contrast * 127.0f / 128.0f) + 0.5f);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(colour[4 * (y * 5 + x)], x % 2 ? light : dark) << x << " " << y;
            EXPECT_EQ(height[4 * (y * 5 + x)], x % 2 ? 63 : 0);
        }
}

TEST(CanvasPicture, TheUnderpaintingKeepsWithinTheModel) {
    FrameImages images;
    images.width = images.height = side;
    images.color_image.assign(4 * side * side, 0);
    std::vector<uint8_t> coverage(side * side, 0);
    // The left half is the model, in red 200. Alpha stays 0 there too, so only the coverage tells
    // model from background.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side / 2; ++x) {
            coverage[y * side + x] = 1;
            images.color_image[4 * (y * side + x)] = 200;
        }
    LayerReference reference;
    make_layer_reference(images, coverage, 1.0f, reference);
    std::vector<uint8_t> colour, height;
    // The blue canvas has to exist first, because the underpainting is laid over the colours
    // already in the buffer.
    make_canvas_picture({0.0f, 0.0f, 1.0f}, nullptr, 0, 0, side, side, colour, height);
    lay_underpainting(reference, 1.0f, side, side, colour);
    // Columns 4 and 28 lie 12 or more pixels from the model's boundary at column 16, one well
    // inside it and one well outside.
    const auto at = [&](int x, int k) { return colour[4 * (16 * side + x) + k]; };
    EXPECT_EQ(at(4, 0), 200);
    EXPECT_EQ(at(4, 2), 0) << "the wash covers the model whole at opacity 1";
    EXPECT_EQ(at(28, 0), 0);
    EXPECT_EQ(at(28, 2), 255) << "the canvas beside the model stays as it was";
}

}  // namespace
