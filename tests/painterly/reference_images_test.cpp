/*
 * Draws small quads into a real OpenGL window, captures the lit and the coloured picture of them,
 * and checks the bytes that come back. The fixture opens the window before a test runs; its helper
 * then sets the view and captures, in that order, since the view is current state and not an
 * argument. The tests cover row and column order, the relation between the two pictures, the state
 * left behind, and a drawing area with no width.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "app/app_state.h"
#include "gl_fixture.h"
#include "painterly/frame_images.h"

namespace {

// Alpha is ignored, so an opaque black background counts as black.
bool is_black(const std::vector<uint8_t>& image, int x, int y) {
    const uint8_t* p = pixel_at(image, x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

class CaptureReferenceImages : public ::testing::Test {
protected:
    // Runs before the test body, which needs the context in place before it can make a texture or
    // draw.
    void SetUp() override { open_gl_window(); }
    // Both pictures of `m` seen from 3 units away, unturned.
    static FrameImages capture(MeshModel& m) {
        set_frame_modelview(3.0f, 0.0f, 0.0f, 0.0f);
        FrameImages images;
        capture_reference_images(m, images);
        return images;
    }
};

// A quad over the lower-left quarter of the view: the read-back must show it
// in the rows and columns that count from the bottom left.
TEST_F(CaptureReferenceImages, BottomRowFirstLeftColumnFirst) {
    // The quad reaches far beyond the view to the left and below and ends at its centre, so it
    // fills that quarter. A picture flipped vertically would light the upper-left sample instead,
    // one flipped sideways the lower-right.
    auto quad = make_quad_model(-10.0f, -10.0f, 0.0f, 0.0f, 0.0f);
    const FrameImages images = capture(*quad);
    ASSERT_EQ(images.width, gl_area);
    ASSERT_EQ(images.height, gl_area);
    ASSERT_EQ(images.lit_image.size(), 4u * gl_area * gl_area);
    EXPECT_FALSE(is_black(images.lit_image, 10, 10));
    EXPECT_TRUE(is_black(images.lit_image, gl_area - 10, 10));
    EXPECT_TRUE(is_black(images.lit_image, 10, gl_area - 10));
    EXPECT_TRUE(is_black(images.lit_image, gl_area - 10, gl_area - 10));
}

TEST_F(CaptureReferenceImages, LitImageIsGreyAndUntexturedModelGivesEqualImages) {
    auto quad = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    const FrameImages images = capture(*quad);
    EXPECT_EQ(images.color_image, images.lit_image);
    const uint8_t* centre = pixel_at(images.lit_image, gl_area / 2, gl_area / 2);
    // Two black pictures would also be equal and grey; this makes sure that the quad was drawn and
    // lit.
    EXPECT_GT(centre[0], 100);
    for (size_t i = 0; i < images.lit_image.size(); i += 4) {
        ASSERT_EQ(images.lit_image[i], images.lit_image[i + 1]);
        ASSERT_EQ(images.lit_image[i], images.lit_image[i + 2]);
    }
    // Left behind: the colour picture in the back buffer, lighting off, the
    // model's textured flag set.
    EXPECT_EQ(read_area(), images.color_image);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(quad->textured);
}

TEST_F(CaptureReferenceImages, ColourImageIsTheTextureTimesTheShading) {
    auto quad = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    // One pure red texel makes the product easy to foresee: red is the shading times 1, with one
    // step allowed for rounding, and green and blue are the shading times 0, exactly 0.
    quad->texture = make_texture(1, 1, {255, 0, 0, 255});
    const FrameImages images = capture(*quad);
    const uint8_t* lit = pixel_at(images.lit_image, gl_area / 2, gl_area / 2);
    const uint8_t* color = pixel_at(images.color_image, gl_area / 2, gl_area / 2);
    EXPECT_GT(lit[0], 100);
    EXPECT_NEAR(color[0], lit[0], 1);
    EXPECT_EQ(color[1], 0);
    EXPECT_EQ(color[2], 0);
}

TEST_F(CaptureReferenceImages, EmptyDrawingAreaGivesEmptyImages) {
    // With the window no wider than the panel, no columns are left for the drawing area.
    panel->window_width = panel->width;
    auto quad = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    FrameImages images = capture(*quad);
    EXPECT_EQ(images.width, 0);
    EXPECT_TRUE(images.lit_image.empty());
    EXPECT_TRUE(images.color_image.empty());
    // The later steps must accept the empty pictures too, and leave their own buffers empty.
    smooth_color_image(images);
    build_edge_field(images, 5.0f);
    EXPECT_TRUE(images.smoothed_image.empty());
    EXPECT_TRUE(images.edge_mask.empty());
}

}  // namespace
