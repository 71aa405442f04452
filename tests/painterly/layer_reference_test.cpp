// The pictures a layer is made from: the blur, colours of the model's own
// pixels only, the reduced scale of coarse layers, gradients and the
// smoothed direction of the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/gaussian_blur.h"
#include "painterly/layer_reference.h"

namespace {

// A picture of width x height whose pixel (x, y) is colour(x, y), all of it
// the model's.
FrameImages picture(int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& colour,
                    std::vector<uint8_t>& coverage) {
    FrameImages images;
    images.width = width;
    images.height = height;
    images.color_image.resize(4 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<uint8_t, 3> c = colour(x, y);
            uint8_t* p = images.color_image.data() + 4 * (static_cast<size_t>(y) * width + x);
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    coverage.assign(static_cast<size_t>(width) * height, 1);
    return images;
}

TEST(GaussianBlur, ThreeBoxesHaveTheGaussiansVariance) {
    for (const float sigma : {1.0f, 2.5f, 4.0f, 7.3f, 20.0f}) {
        int widths[3];
        gaussian_box_widths(sigma, widths);
        double variance = 0.0;
        for (const int w : widths) {
            ASSERT_EQ(w % 2, 1);
            variance += (static_cast<double>(w) * w - 1.0) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.35) << sigma;
    }
}

TEST(GaussianBlur, KeepsAnImpulsesWeightAndSpreadsItEvenlyAbout) {
    const int n = 41;
    std::vector<float> image(n * n, 0.0f);
    image[20 * n + 20] = 1000.0f;
    gaussian_blur(image, n, n, 1, 3.0f);
    EXPECT_NEAR(std::accumulate(image.begin(), image.end(), 0.0), 1000.0, 1e-3);
    EXPECT_FLOAT_EQ(image[20 * n + 17], image[20 * n + 23]);
    EXPECT_FLOAT_EQ(image[17 * n + 20], image[20 * n + 17]);
    EXPECT_GT(image[20 * n + 20], image[20 * n + 22]);
    // A Gaussian of 3 pixels peaks near 1 / (2 pi 9) of the weight.
    EXPECT_NEAR(image[20 * n + 20], 1000.0 / (2 * 3.14159265 * 9), 2.0);
    std::vector<float> kept = {5, 6, 7, 8};
    gaussian_blur(kept, 2, 2, 1, 0.4f);
    EXPECT_EQ(kept, (std::vector<float>{5, 6, 7, 8})) << "under half a pixel: unchanged";
}

// The fault this guards against: blurring the picture as it is takes the
// black background into the colours at the model's edge.
TEST(LayerReference, ColoursAtTheModelsEdgeTakeNothingOfTheBackground) {
    std::vector<uint8_t> coverage;
    FrameImages images = picture(40, 60, [](int x, int) {
        return x < 20 ? std::array<uint8_t, 3>{200, 100, 50} : std::array<uint8_t, 3>{0, 0, 0};
    }, coverage);
    for (int y = 0; y < 60; ++y)
        for (int x = 20; x < 40; ++x) coverage[y * 40 + x] = 0;
    LayerReference r;
    make_layer_reference(images, coverage, 4.0f, r);
    EXPECT_EQ(r.scale, 2);
    for (const double x : {1.0, 10.0, 18.5, 19.5, 21.0}) {
        float rgb[3];
        reference_colour(r, x, 30.0, rgb);
        EXPECT_NEAR(rgb[0], 200.0f, 0.5f) << x;
        EXPECT_NEAR(rgb[1], 100.0f, 0.5f) << x;
        EXPECT_NEAR(rgb[2], 50.0f, 0.5f) << x;
    }
    EXPECT_GT(reference_coverage(r, 12.0, 30.0), 0.95f);
    EXPECT_LT(reference_coverage(r, 39.0, 30.0), 0.05f);
    EXPECT_NEAR(reference_coverage_between(r, 20.0, 30.0), 0.5f, 0.05f);
}

TEST(LayerReference, ScaleGrowsWithTheBlurWithinItsBounds) {
    EXPECT_EQ(reference_scale(0.0f), 1);
    EXPECT_EQ(reference_scale(2.9f), 1);
    EXPECT_EQ(reference_scale(3.0f), 2);
    EXPECT_EQ(reference_scale(12.0f), 8);
    EXPECT_EQ(reference_scale(1000.0f), 16);
}

TEST(LayerReference, ARampHasItsSlopeAsGradientAndItsEdgesAcrossIt) {
    std::vector<uint8_t> coverage;
    // Luminance 2 per pixel to the right: grey levels rising with x.
    FrameImages images = picture(64, 32, [](int x, int) {
        const uint8_t g = static_cast<uint8_t>(2 * x);
        return std::array<uint8_t, 3>{g, g, g};
    }, coverage);
    LayerReference r;
    make_layer_reference(images, coverage, 0.0f, r);
    float gx, gy;
    reference_gradient(r, 30.5, 16.5, &gx, &gy);
    EXPECT_NEAR(gx, 2.0f, 0.01f);
    EXPECT_NEAR(gy, 0.0f, 0.01f);
    add_reference_tensor(r, 3.0f);
    float magnitude = 0.0f;
    // The edges of a ramp along x run up and down the picture.
    EXPECT_NEAR(reference_edge_angle(r, 30.5, 16.5, 0.5f, &magnitude), 90.0f, 1.0f);
    EXPECT_NEAR(magnitude, 2.0f, 0.05f);
}

TEST(LayerReference, AFlatPictureHasItsEdgesLyingFlat) {
    std::vector<uint8_t> coverage;
    FrameImages images = picture(16, 16, [](int, int) { return std::array<uint8_t, 3>{90, 90, 90}; }, coverage);
    LayerReference r;
    make_layer_reference(images, coverage, 1.0f, r);
    add_reference_tensor(r, 2.0f);
    float magnitude = 1.0f;
    const float angle = reference_edge_angle(r, 8.0, 8.0, 1.0f, &magnitude);
    EXPECT_TRUE(angle < 0.5f || angle > 179.5f) << angle;
    EXPECT_EQ(magnitude, 0.0f);
}

}  // namespace
