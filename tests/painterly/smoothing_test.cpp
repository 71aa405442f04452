/*
 * Checks the smoothing of the colour picture against its rule: twice the pixel plus its four
 * direct neighbours, divided by 6 and truncated, with border pixels copied unchanged. The tests
 * fill a colour image, run the smoothing and compare the result byte by byte, first on single
 * bright pixels, then on random, flat and very small pictures. The last test fills the frame's
 * buffers and checks that releasing them gives the memory back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "painterly/edge_field.h"
#include "painterly/frame_images.h"
#include "painterly/smoothing.h"

namespace {

// Starts with all bytes 0, alpha included, so whatever is nonzero after smoothing comes from what
// a test wrote. A width or height of 0 gives an empty buffer.
FrameImages blank(int width, int height) {
    FrameImages images;
    images.width = width;
    images.height = height;
    images.color_image.assign(4 * static_cast<size_t>(width) * height, 0);
    return images;
}

// Returns a reference, so the tests use it both to set a byte and to read one.
uint8_t& byte_at(std::vector<uint8_t>& image, int width, int x, int y, int channel) {
    return image[4 * (static_cast<size_t>(y) * width + x) + channel];
}

class OneBrightPixel : public ::testing::TestWithParam<int> {};

// Every channel, alpha included, goes through the same five-point rule.
TEST_P(OneBrightPixel, CentreGets85DirectNeighbours42DiagonalsNothing) {
    const int channel = GetParam();
    // In a 5 x 5 picture the centre's eight neighbours are all interior pixels, so none of them is
    // a border copy. The centre gets 2 * 255 / 6 = 85, a direct neighbour 255 / 6 = 42.5, cut to
    // 42.
    FrameImages images = blank(5, 5);
    byte_at(images.color_image, 5, 2, 2, channel) = 255;
    smooth_color_image(images);
    std::vector<uint8_t>& s = images.smoothed_image;
    EXPECT_EQ(byte_at(s, 5, 2, 2, channel), 85);
    EXPECT_EQ(byte_at(s, 5, 1, 2, channel), 42);
    EXPECT_EQ(byte_at(s, 5, 3, 2, channel), 42);
    EXPECT_EQ(byte_at(s, 5, 2, 1, channel), 42);
    EXPECT_EQ(byte_at(s, 5, 2, 3, channel), 42);
    for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) EXPECT_EQ(byte_at(s, 5, 2 + dx, 2 + dy, channel), 0);
    }
    // The channels must not bleed into one another.
    for (int other = 0; other < 4; ++other) {
        if (other != channel) {
            EXPECT_EQ(byte_at(s, 5, 2, 2, other), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, OneBrightPixel, ::testing::Values(0, 1, 2, 3));

TEST(Smoothing, CentreOfOneTruncatesToZero) {
    // The smallest picture with an interior, a single pixel: 2 * 1 / 6 is below 1 and is cut to 0,
    // where rounding up would keep it.
    FrameImages images = blank(3, 3);
    byte_at(images.color_image, 3, 1, 1, 0) = 1;
    smooth_color_image(images);
    EXPECT_EQ(byte_at(images.smoothed_image, 3, 1, 1, 0), 0);
}

// A bright pixel next to the right border: its neighbour in the last column
// is a border pixel and keeps the colour image's 0.
TEST(Smoothing, BorderNeighbourOfBrightPixelIsCopiedNotSmoothed) {
    // The bright pixel at (5, 2) touches the last column and also the last row, so both (6, 2) and
    // (5, 3) keep 0 where the rule would give 42. Its interior neighbours (4, 2) and (5, 1) do get
    // 42.
    FrameImages images = blank(7, 4);
    byte_at(images.color_image, 7, 5, 2, 1) = 255;
    smooth_color_image(images);
    EXPECT_EQ(byte_at(images.smoothed_image, 7, 5, 2, 1), 85);
    EXPECT_EQ(byte_at(images.smoothed_image, 7, 4, 2, 1), 42);
    EXPECT_EQ(byte_at(images.smoothed_image, 7, 6, 2, 1), 0);
    EXPECT_EQ(byte_at(images.smoothed_image, 7, 5, 1, 1), 42);
    EXPECT_EQ(byte_at(images.smoothed_image, 7, 5, 3, 1), 0);
}

TEST(Smoothing, BordersEqualColourImageAndInteriorFollowsTheRule) {
    // Unequal sides make a mix-up of width and height show, and the fixed seed gives the same
    // picture on each run.
    const int w = 9, h = 6;
    FrameImages images = blank(w, h);
    std::mt19937 random(7);
    for (uint8_t& b : images.color_image) b = static_cast<uint8_t>(random());
    smooth_color_image(images);
    ASSERT_EQ(images.smoothed_image.size(), images.color_image.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 4; ++k) {
                const int got = byte_at(images.smoothed_image, w, x, y, k);
                // Border pixels are told apart first, which also keeps the neighbour reads in the
                // other branch inside the picture.
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    EXPECT_EQ(got, byte_at(images.color_image, w, x, y, k)) << x << "," << y;
                } else {
                    auto p = [&](int u, int v) { return static_cast<int>(byte_at(images.color_image, w, u, v, k)); };
                    // The sum can reach 6 * 255 = 1530, so it needs more than a byte; after the
                    // division it is at most 255 again.
                    const int sum = 2 * p(x, y) + p(x - 1, y) + p(x + 1, y) + p(x, y - 1) + p(x, y + 1);
                    EXPECT_EQ(got, sum / 6) << x << "," << y;
                }
            }
        }
    }
}

// The weights add up to 6, so a flat value v gives 6v / 6 = v and truncation loses nothing: 17
// becomes 102 / 6 = 17. Border and interior therefore agree.
TEST(Smoothing, FlatImageStaysFlat) {
    FrameImages images = blank(6, 5);
    for (size_t i = 0; i < images.color_image.size(); i += 4) {
        images.color_image[i] = 200;
        images.color_image[i + 1] = 17;
        images.color_image[i + 2] = 255;
        images.color_image[i + 3] = 255;
    }
    smooth_color_image(images);
    EXPECT_EQ(images.smoothed_image, images.color_image);
}

class SmallImage : public ::testing::TestWithParam<std::pair<int, int>> {};

// Two or fewer rows or columns leave no interior: the copy is exact, and
// nothing is read outside the buffer (the sanitizer build checks that).
TEST_P(SmallImage, EqualsColourImage) {
    const auto [w, h] = GetParam();
    FrameImages images = blank(w, h);
    // 37 is odd, so the low byte of i * 37 repeats only after 256 bytes. The largest picture here
    // has 56, so its bytes all differ and a misplaced one would show.
    for (size_t i = 0; i < images.color_image.size(); ++i) images.color_image[i] = static_cast<uint8_t>(i * 37);
    smooth_color_image(images);
    EXPECT_EQ(images.smoothed_image, images.color_image);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallImage,
                         ::testing::Values(std::make_pair(0, 0), std::make_pair(0, 5), std::make_pair(5, 0),
                                           std::make_pair(1, 1), std::make_pair(2, 7), std::make_pair(7, 2)));

TEST(ReleaseFrameImages, FreesEveryBuffer) {
    FrameImages images = blank(4, 4);
    // No capture runs here, so the lit picture is filled by hand to give it memory to release.
    images.lit_image = images.color_image;
    smooth_color_image(images);
    build_edge_field(images, 5.0f);
    release_frame_images(images);
    // Capacity is checked rather than size, because clearing a vector empties it but may keep its
    // memory.
    EXPECT_EQ(images.lit_image.capacity(), 0u);
    EXPECT_EQ(images.color_image.capacity(), 0u);
    EXPECT_EQ(images.smoothed_image.capacity(), 0u);
    EXPECT_EQ(images.luminance.capacity(), 0u);
    EXPECT_EQ(images.gradient_x.capacity(), 0u);
    EXPECT_EQ(images.gradient_y.capacity(), 0u);
    EXPECT_EQ(images.edge_mask.capacity(), 0u);
}

}  // namespace
