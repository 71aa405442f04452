/*
 * Checks the arithmetic and byte moves behind bottom-up frames whose rows are padded to four
 * bytes. Sizes are compared with hand-worked numbers, including products too large for 64 bits.
 * Pixel moves run on small buffers filled with known values, so a misplaced, skipped or leaked
 * byte shows in the comparison. The fitting cases are drawn as letters, and one helper turns both
 * the source and the expected picture into bytes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "movie/frame_layout.h"

namespace {

TEST(FrameLayout, RowsArePaddedToFourBytes) {
    struct Case {
        int32_t width, bits;
        int64_t row_bytes;
    };
    // Width 33 at 24 bits needs 99 bytes, padded to 100; at 1 bit it needs 33 bits, so 5 bytes,
    // padded to 8. Zero and negative widths give 0.
    const Case cases[] = {
        {8, 24, 24},  {10, 24, 32}, {33, 24, 100}, {1, 24, 4}, {4, 24, 12},
        {3, 32, 12},  {1, 1, 4},    {33, 1, 8},    {0, 24, 0}, {-5, 24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_row_bytes(c.width, c.bits), c.row_bytes) << c.width << " x " << c.bits << " bits";
}

TEST(FrameLayout, FrameBytesDoNotWrapForHugeSizes) {
    EXPECT_EQ(frame_bytes(10, 7, 24), 224);
    EXPECT_EQ(frame_bytes(10, 0, 24), 0);
    EXPECT_EQ(frame_bytes(10, -3, 24), 0);
    // 3 x (2^31 - 1) = 6442450941 bytes, padded to 6442450944.
    EXPECT_EQ(frame_bytes(INT32_MAX, 1000, 24), int64_t(6442450944) * 1000);
    // 6442450944 x 2147483647 is about 1.4e19, above the int64_t maximum of about 9.2e18, so the
    // result stops at that maximum instead of wrapping negative.
    EXPECT_EQ(frame_bytes(INT32_MAX, INT32_MAX, 24), INT64_MAX);
    EXPECT_EQ(frame_bytes(INT32_MAX, INT32_MAX, INT32_MAX), INT64_MAX);
}

TEST(FrameLayout, SwapRedBlueTurnsEveryPixelAndLeavesTheFillerAlone) {
    // Width 10: 30 bytes of pixels and 2 filler bytes per row.
    std::vector<uint8_t> frame(32 * 2);
    // Each byte holds its own offset, and 64 bytes fit in uint8_t without repeats, so a value
    // tells where it came from: bytes 32, 33, 34 must become 34, 33, 32.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i);
    swap_red_blue(frame.data(), 10, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int at = 32 * y + 3 * x;
            EXPECT_EQ(frame[at], at + 2);
            EXPECT_EQ(frame[at + 1], at + 1);
            EXPECT_EQ(frame[at + 2], at);
        }
        EXPECT_EQ(frame[32 * y + 30], 32 * y + 30);
        EXPECT_EQ(frame[32 * y + 31], 32 * y + 31);
    }
}

// Frames of 8-bit pixels keep the cases readable: each letter is one pixel,
// rows listed bottom first, '.' is black.
struct FitCase {
    const char* what;
    int source_width, source_height;
    std::vector<const char*> source;
    int target_width, target_height;
    std::vector<const char*> target;
};

// Rows must hold at least width characters. No rows give an empty buffer, as the empty source case
// needs.
std::vector<uint8_t> frame_of(const std::vector<const char*>& rows, int width) {
    const int row_bytes = (width + 3) & ~3;
    std::vector<uint8_t> frame(size_t(row_bytes) * rows.size(), 0xFF);  // filler marked
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x) frame[y * row_bytes + x] = rows[y][x] == '.' ? 0 : uint8_t(rows[y][x]);
    return frame;
}

TEST(FrameLayout, FitFrameCropsOrPadsAroundTheCentre) {
    const FitCase cases[] = {
        {"same size", 2, 2, {"ab", "cd"}, 2, 2, {"ab", "cd"}},
        {"narrower: both sides cropped", 4, 1, {"abcd"}, 2, 1, {"bc"}},
        {"wider: both sides padded", 2, 1, {"ab"}, 4, 1, {".ab."}},
        {"one column more: the odd one on the right", 3, 1, {"abc"}, 4, 1, {"abc."}},
        {"lower: bottom and top cropped", 1, 3, {"a", "b", "c"}, 1, 1, {"b"}},
        {"taller: padded above and below", 1, 1, {"a"}, 1, 3, {".", "a", "."}},
        {"wider and lower", 2, 4, {"ab", "cd", "ef", "gh"}, 4, 2, {".cd.", ".ef."}},
        {"an empty source", 0, 0, {}, 2, 1, {".."}},
    };
    for (const FitCase& c : cases) {
        const std::vector<uint8_t> source = frame_of(c.source, c.source_width);
        // The 0x77 fill exposes any target byte that fit_frame leaves unwritten, black borders and
        // filler included.
        std::vector<uint8_t> target(size_t((c.target_width + 3) & ~3) * c.target_height, 0x77);
        fit_frame(source.data(), c.source_width, c.source_height, target.data(), c.target_width, c.target_height, 8);
        std::vector<uint8_t> expected = frame_of(c.target, c.target_width);
        // The target's filler bytes are zeroed.
        for (size_t i = 0; i < expected.size(); ++i)
            if (int(i % ((c.target_width + 3) & ~3)) >= c.target_width) expected[i] = 0;
        // The source filler is 0xFF, so filler copied as if it were pixels would differ here too.
        EXPECT_EQ(target, expected) << c.what;
    }
}

TEST(FrameLayout, FitFrameMovesWholeThreeBytePixels) {
    // 2 x 1 pixels (b, g, r) into 4 x 1: one black pixel either side.
    const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 0, 0};
    std::vector<uint8_t> target(12, 0x77);
    fit_frame(source.data(), 2, 1, target.data(), 4, 1, 24);
    // The border is one pixel, so the picture moves by three bytes, not one.
    EXPECT_EQ(target, (std::vector<uint8_t>{0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0}));
}

}  // namespace
