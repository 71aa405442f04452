// The generated grounds: grey around mid-grey, tiling without a seam, and
// the files written for users.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brushes/canvas_images.h"
#include "style/style_names.h"
#include "tests/brushes/asset_file.h"
#include "tools/tga_image.h"

namespace {

constexpr CanvasKind grounds[] = {CanvasKind::canvas, CanvasKind::paper};

const char* name(CanvasKind kind) { return canvas_names[static_cast<int>(kind)].key; }

int at(const GreyImage& image, int x, int y) { return image.grey[static_cast<size_t>(y) * image.width + x]; }

TEST(CanvasImages, GreyAroundMidGreyWithSmallVariations) {
    for (CanvasKind kind : grounds) {
        const GreyImage image = make_canvas_image(kind);
        SCOPED_TRACE(name(kind));
        ASSERT_EQ(image.width, image.height);
        EXPECT_EQ(image.width & (image.width - 1), 0);
        ASSERT_EQ(image.grey.size(), static_cast<size_t>(image.width) * image.height);
        double sum = 0, squares = 0;
        int low = 255, high = 0;
        for (uint8_t g : image.grey) {
            sum += g;
            squares += double(g) * g;
            low = std::min(low, int(g));
            high = std::max(high, int(g));
        }
        const double mean = sum / image.grey.size();
        const double deviation = std::sqrt(squares / image.grey.size() - mean * mean);
        EXPECT_NEAR(mean, 128.0, 8.0);
        EXPECT_GE(low, 64);
        EXPECT_LE(high, 192);
        EXPECT_GT(deviation, 4.0);  // a texture, not a flat grey
        EXPECT_LT(deviation, 30.0);
    }
    EXPECT_EQ(make_canvas_image(CanvasKind::none).width, 0);
    EXPECT_TRUE(make_canvas_image(CanvasKind::none).grey.empty());
}

// The mean step between column x and the next (the last column's next being
// the first), or between row y and the next.
double column_step(const GreyImage& image, int x) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y) sum += std::abs(at(image, (x + 1) % image.width, y) - at(image, x, y));
    return sum / image.height;
}

double row_step(const GreyImage& image, int y) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x) sum += std::abs(at(image, x, (y + 1) % image.height) - at(image, x, y));
    return sum / image.width;
}

// Laid side by side, the right edge meets the left as any column meets the
// next, the top row the bottom as any row the next: no step across the seam
// larger than the largest inside the picture.
TEST(CanvasImages, TheyTileWithoutASeam) {
    for (CanvasKind kind : grounds) {
        const GreyImage image = make_canvas_image(kind);
        double column_max = 0, row_max = 0;
        for (int k = 0; k + 1 < image.width; ++k) column_max = std::fmax(column_max, column_step(image, k));
        for (int k = 0; k + 1 < image.height; ++k) row_max = std::fmax(row_max, row_step(image, k));
        EXPECT_LE(column_step(image, image.width - 1), column_max) << name(kind);
        EXPECT_LE(row_step(image, image.height - 1), row_max) << name(kind);
    }
}

TEST(CanvasImages, TheSameBytesOnEveryCallAndEachGroundItsOwn) {
    for (CanvasKind kind : grounds) EXPECT_EQ(make_canvas_image(kind).grey, make_canvas_image(kind).grey);
    EXPECT_NE(make_canvas_image(CanvasKind::canvas).grey, make_canvas_image(CanvasKind::paper).grey);
}

TEST(CanvasImages, TheGroundFilesAreWhatTheGeneratorMakes) {
    for (CanvasKind kind : grounds) {
        const GreyImage image = make_canvas_image(kind);
        std::vector<uint8_t> rgb;
        for (uint8_t g : image.grey) rgb.insert(rgb.end(), {g, g, g});
        const std::string path = std::string("canvas/") + name(kind) + ".tga";
        EXPECT_EQ(asset_file_bytes(path), encode_tga(image.width, image.height, 3, rgb.data())) << path;
    }
}

}  // namespace
