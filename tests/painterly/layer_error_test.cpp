// Which strokes of a finer layer are drawn: only those over which the canvas
// still differs from the layer's reference.  The fixture: one sharp edge on
// a flat colour, and a canvas that a coarse layer painted blurred across it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/layer_error.h"
#include "painterly/layer_reference.h"

namespace {

constexpr int width = 120, height = 40, edge_x = 60;

// Dark left of the edge, light from it; the canvas a ramp 20 pixels wide
// across it, as big strokes leave such an edge.
void fixture(LayerReference& reference, std::vector<uint8_t>& canvas) {
    FrameImages images;
    images.width = width;
    images.height = height;
    images.color_image.resize(4 * width * height);
    canvas.resize(4 * width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = images.color_image.data() + 4 * (y * width + x);
            uint8_t* c = canvas.data() + 4 * (y * width + x);
            const uint8_t sharp = x < edge_x ? 40 : 220;
            const double t = std::min(1.0, std::max(0.0, (x - (edge_x - 10)) / 20.0));
            const uint8_t soft = static_cast<uint8_t>(std::lround(40 + t * 180));
            for (int k = 0; k < 3; ++k) {
                p[k] = sharp;
                c[k] = soft;
            }
            p[3] = c[3] = 255;
        }
    const std::vector<uint8_t> coverage(width * height, 1);
    make_layer_reference(images, coverage, 1.0f, reference);
}

TEST(LayerError, FineStrokesGoWhereTheCanvasMissedTheEdgeAndNowhereElse) {
    LayerReference reference;
    std::vector<uint8_t> canvas;
    fixture(reference, canvas);
    LayerError error;
    make_layer_error(reference, canvas.data(), width, height, error);
    // One candidate dab of side 6 on every fourth pixel, seen through an
    // orthographic view of the picture, eye x = 2 window x / width - 1.
    PlannedLayer layer;
    layer.selective = true;
    for (int y = 4; y < height - 4; y += 4)
        for (int x = 2; x < width - 2; x += 4) {
            LayerStroke s;
            s.x = x + 0.5f;
            s.y = y + 0.5f;
            s.length = 6.0f;
            s.rgba[3] = 1.0f;
            layer.strokes.push_back(s);
        }
    ProjectionState view{};
    for (int k = 0; k < 16; ++k) view.modelview[k] = view.projection[k] = k % 5 == 0 ? 1.0 : 0.0;
    view.viewport[2] = width;
    view.viewport[3] = height;
    std::vector<StrokeVertex> drawn;
    const size_t picked = select_layer_strokes(layer, error, 30.0f, view, drawn);
    ASSERT_GT(picked, 0u) << "no stroke where the canvas missed the edge";
    ASSERT_EQ(drawn.size(), 4 * picked);
    for (const StrokeVertex& v : drawn) {
        const float x = (v.x + 1.0f) * width / 2.0f;
        EXPECT_GT(x, edge_x - 15.0f) << "a fine stroke on the flat dark part";
        EXPECT_LT(x, edge_x + 15.0f) << "a fine stroke on the flat light part";
        EXPECT_GT(v.a, 0.0f);
        EXPECT_LE(v.a, 1.0f);
    }
    // Every column of candidates nearest the edge on both sides is kept.
    size_t near_edge = 0;
    for (const LayerStroke& s : layer.strokes) near_edge += std::fabs(s.x - edge_x) < 6.0f;
    EXPECT_GE(picked, near_edge);
    EXPECT_LT(mean_layer_error(error, 10.5, 20.5, 3.0), 1.0f);
    EXPECT_GT(mean_layer_error(error, edge_x - 2.5, 20.5, 3.0), 30.0f);
}

TEST(LayerError, ACanvasThatMatchesNeedsNoFineStroke) {
    LayerReference reference;
    std::vector<uint8_t> canvas;
    fixture(reference, canvas);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) canvas[4 * (y * width + x) + k] = x < edge_x ? 40 : 220;
    LayerError error;
    make_layer_error(reference, canvas.data(), width, height, error);
    EXPECT_LT(mean_layer_error(error, edge_x, 20.0, 10.0), 1.0f);
    EXPECT_EQ(mean_layer_error(error, -50.0, -50.0, 3.0), 0.0f) << "a square outside the picture";
}

TEST(LayerError, StrengthRisesFromTheThresholdOverHalfOfIt) {
    EXPECT_EQ(error_strength(30.0f, 30.0f), 0.0f);
    EXPECT_EQ(error_strength(10.0f, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(error_strength(37.5f, 30.0f), 0.5f);
    EXPECT_EQ(error_strength(45.0f, 30.0f), 1.0f);
    EXPECT_EQ(error_strength(400.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(error_strength(2.0f, 0.0f), 0.5f) << "the band is at least 4";
}

}  // namespace
