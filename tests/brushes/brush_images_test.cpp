// The generated brushes: their sizes, their shapes, the bristle marks in
// their alpha, and the files written for users.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brushes/brush_images.h"
#include "style/style_names.h"
#include "tests/brushes/asset_file.h"
#include "tools/tga_image.h"

namespace {

constexpr BrushShape generated[] = {BrushShape::round_bristle, BrushShape::flat_bristle, BrushShape::filbert,
                                    BrushShape::dry_brush,     BrushShape::palette_knife, BrushShape::dot};
constexpr BrushShape bristled[] = {BrushShape::round_bristle, BrushShape::flat_bristle, BrushShape::filbert,
                                   BrushShape::dry_brush, BrushShape::palette_knife};

const char* name(BrushShape shape) { return brush_names[static_cast<int>(shape)].key; }

// Alpha of texel (x, y) in 0 .. 1.
struct Alpha {
    const RgbaImage& image;
    double operator()(int x, int y) const {
        return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] / 255.0;
    }
};

TEST(BrushImages, EachIsASquarePowerOfTwoOfWhiteTexelsWithAClearBorder) {
    for (BrushShape shape : generated) {
        const RgbaImage image = make_brush_image(shape);
        SCOPED_TRACE(name(shape));
        ASSERT_EQ(image.width, image.height);
        EXPECT_EQ(image.width & (image.width - 1), 0);
        EXPECT_GE(image.width, 64);
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
        const Alpha alpha{image};
        int opaque = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << " " << y;
                if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) {
                    EXPECT_EQ(p[3], 0);
                }
                opaque += alpha(x, y) > 0.5;
            }
        }
        // A mark, not a speck: a good part of the image carries paint.
        EXPECT_GT(opaque, image.width * image.height / 12);
    }
    EXPECT_EQ(make_brush_image(BrushShape::image).width, 0);
    EXPECT_TRUE(make_brush_image(BrushShape::image).rgba.empty());
}

// The spread of the alpha along x and along y (standard deviations of the
// alpha-weighted texel positions).
void spreads(const RgbaImage& image, double* along_x, double* along_y) {
    const Alpha alpha{image};
    double w = 0, mx = 0, my = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            w += alpha(x, y);
            mx += alpha(x, y) * x;
            my += alpha(x, y) * y;
        }
    mx /= w;
    my /= w;
    double vx = 0, vy = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            vx += alpha(x, y) * (x - mx) * (x - mx);
            vy += alpha(x, y) * (y - my) * (y - my);
        }
    *along_x = std::sqrt(vx / w);
    *along_y = std::sqrt(vy / w);
}

TEST(BrushImages, BrushesAreLongerThanWideExceptTheDot) {
    for (BrushShape shape : bristled) {
        double along_x, along_y;
        spreads(make_brush_image(shape), &along_x, &along_y);
        EXPECT_GT(along_x, 1.5 * along_y) << name(shape);
    }
    double along_x, along_y;
    spreads(make_brush_image(BrushShape::dot), &along_x, &along_y);
    EXPECT_NEAR(along_x / along_y, 1.0, 0.05);
}

// Mean absolute alpha step between neighbours across the length (y) and
// along it (x), over texels well inside the mark.
void steps(const RgbaImage& image, double* across, double* along) {
    const Alpha alpha{image};
    double sum_across = 0, sum_along = 0;
    int n = 0;
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            if (alpha(x, y) < 0.2 || alpha(x + 1, y) < 0.2 || alpha(x, y + 1) < 0.2) continue;
            sum_across += std::fabs(alpha(x, y + 1) - alpha(x, y));
            sum_along += std::fabs(alpha(x + 1, y) - alpha(x, y));
            ++n;
        }
    *across = sum_across / n;
    *along = sum_along / n;
}

TEST(BrushImages, BristlesStreakAlongTheLength) {
    for (BrushShape shape : bristled) {
        double across, along;
        steps(make_brush_image(shape), &across, &along);
        // Marks there are, and they run along x.
        EXPECT_GT(across, 0.03) << name(shape);
        EXPECT_GT(across, 2.0 * along) << name(shape);
    }
    // The dot's speckle has no direction.
    double across, along;
    steps(make_brush_image(BrushShape::dot), &across, &along);
    EXPECT_NEAR(across / along, 1.0, 0.25);
    EXPECT_GT(across, 0.01);
}

// Where each row of the mark's middle half ends: the last texel at half its
// row's peak alpha.  Their standard deviation, in texels.
double end_spread(const RgbaImage& image) {
    const Alpha alpha{image};
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y) {
        double peak = 0;
        for (int x = 0; x < image.width; ++x) peak = std::fmax(peak, alpha(x, y));
        if (peak > 0.3) rows.push_back(y);
    }
    const size_t quarter = rows.size() / 4;
    std::vector<int> ends;
    for (size_t k = quarter; k < rows.size() - quarter; ++k) {
        const int y = rows[k];
        double peak = 0;
        for (int x = 0; x < image.width; ++x) peak = std::fmax(peak, alpha(x, y));
        int end = 0;
        for (int x = 0; x < image.width; ++x)
            if (alpha(x, y) >= 0.5 * peak) end = x;
        ends.push_back(end);
    }
    double mean = 0, var = 0;
    for (int e : ends) mean += e;
    mean /= ends.size();
    for (int e : ends) var += (e - mean) * (e - mean);
    return std::sqrt(var / ends.size());
}

TEST(BrushImages, BristleEndsAreRagged) {
    for (BrushShape shape : bristled) EXPECT_GT(end_spread(make_brush_image(shape)), 1.5) << name(shape);
}

// The share of texels inside each row's span of paint (its first to its
// last texel over 10%) that carry less than 10%.
double gaps(const RgbaImage& image) {
    const Alpha alpha{image};
    int inside = 0, bare = 0;
    for (int y = 0; y < image.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            if (alpha(x, y) > 0.1) {
                if (first < 0) first = x;
                last = x;
            }
        if (last - first < image.width / 4) continue;
        for (int x = first; x <= last; ++x) {
            ++inside;
            bare += alpha(x, y) <= 0.1;
        }
    }
    return static_cast<double>(bare) / inside;
}

TEST(BrushImages, TheDryBrushIsBrokenUpAndTheOthersAreNot) {
    EXPECT_GT(gaps(make_brush_image(BrushShape::dry_brush)), 0.25);
    for (BrushShape shape : {BrushShape::round_bristle, BrushShape::flat_bristle, BrushShape::filbert,
                             BrushShape::palette_knife, BrushShape::dot})
        EXPECT_LT(gaps(make_brush_image(shape)), 0.08) << name(shape);
}

TEST(BrushImages, TheSameBytesOnEveryCallAndEachBrushItsOwn) {
    for (BrushShape shape : generated) {
        EXPECT_EQ(make_brush_image(shape).rgba, make_brush_image(shape).rgba) << name(shape);
        for (BrushShape other : generated) {
            if (other != shape) {
                EXPECT_NE(make_brush_image(shape).rgba, make_brush_image(other).rgba);
            }
        }
    }
}

// assets/brushes/ holds what the generator makes (tools/make_assets writes
// it); a change to a brush that is not written out fails here.
TEST(BrushImages, TheBrushFilesAreWhatTheGeneratorMakes) {
    for (BrushShape shape : generated) {
        const RgbaImage image = make_brush_image(shape);
        const std::string path = std::string("brushes/") + name(shape) + ".tga";
        EXPECT_EQ(asset_file_bytes(path), encode_tga(image.width, image.height, 4, image.rgba.data())) << path;
    }
}

}  // namespace
