#include <gtest/gtest.h>

#include <GL/gl.h>

#include "model/image_texture.h"
#include "painterly/edge_field.h"
#include "painterly/frame_images.h"
#include "painterly/smoothing.h"
#include "painterly_gl/reference_images.h"
#include "tests/painterly_gl/gl_fixture.h"

namespace {

bool is_black(const std::vector<uint8_t>& image, int x, int y) {
    const uint8_t* p = pixel_at(image, x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

class CaptureReferenceImages : public ::testing::Test {
protected:
    void SetUp() override { open_gl_window(); }
    // Both pictures of `m` seen from 3 units away, unturned, read from `area`.
    static FrameImages capture(MeshModel& m, const DrawingArea& area = test_area()) {
        set_frame_modelview(3.0f, 0.0f, 0.0f, 0.0f);
        FrameImages images;
        capture_reference_images(m, area, nullptr, images);
        return images;
    }
};

// A quad over the lower-left quarter of the view: the read-back must show it
// in the rows and columns that count from the bottom left.
TEST_F(CaptureReferenceImages, BottomRowFirstLeftColumnFirst) {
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

// Two quads side by side, the left in a material of colour only, the right
// in the model's own texture: the brightness picture is grey over both, the
// colour picture shows each in its own.
TEST_F(CaptureReferenceImages, MaterialsTintTheColourPictureAndLeaveTheBrightnessGrey) {
    auto m = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    m->vertices.insert(m->vertices.end(), {Vector3(-3, -1, 0), Vector3(-1, -1, 0), Vector3(-1, 1, 0), Vector3(-3, 1, 0)});
    m->vertex_count = 8;
    m->vertex_indices.insert(m->vertex_indices.end(), {4, 5, 6, 7});
    m->tex_coord_indices.insert(m->tex_coord_indices.end(), {0, 1, 2, 3});
    m->normal_indices.insert(m->normal_indices.end(), {0, 0, 0, 0});
    m->is_triangle.push_back(0);
    m->face_count = 2;
    m->texture = make_texture(1, 1, {0, 255, 0, 255});
    const uint8_t blue[3] = {0, 0, 255};
    m->materials.resize(1);
    m->materials[0].texture = make_color_texture(blue);
    m->face_materials = {-1, 0};
    set_frame_modelview(3.0f, 0.0f, 0.0f, 0.0f);
    FrameImages images;
    capture_reference_images(*m, test_area(), nullptr, images);
    const int y = gl_area / 2;
    const uint8_t* grey_left = pixel_at(images.lit_image, gl_area / 4, y);
    const uint8_t* grey_right = pixel_at(images.lit_image, 3 * gl_area / 4, y);
    ASSERT_GT(grey_left[0], 60);
    EXPECT_EQ(grey_left[0], grey_left[2]);
    EXPECT_EQ(grey_right[1], grey_right[2]);
    const uint8_t* left = pixel_at(images.color_image, gl_area / 4, y);
    const uint8_t* right = pixel_at(images.color_image, 3 * gl_area / 4, y);
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[2], grey_left[2]) << "the colour multiplies the shading";
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[1], grey_right[1]);
    EXPECT_EQ(right[2], 0);
}

TEST_F(CaptureReferenceImages, LitImageIsGreyAndUntexturedModelGivesEqualImages) {
    auto quad = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    const FrameImages images = capture(*quad);
    EXPECT_EQ(images.color_image, images.lit_image);
    const uint8_t* centre = pixel_at(images.lit_image, gl_area / 2, gl_area / 2);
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
    DrawingArea empty = test_area();
    empty.width = 0;
    auto quad = make_quad_model(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    FrameImages images = capture(*quad, empty);
    EXPECT_EQ(images.width, 0);
    EXPECT_TRUE(images.lit_image.empty());
    EXPECT_TRUE(images.color_image.empty());
    smooth_color_image(images);
    build_edge_field(images, 5.0f);
    EXPECT_TRUE(images.smoothed_image.empty());
    EXPECT_TRUE(images.edge_mask.empty());
}

// A drawing area whose rows are not a multiple of 4 pixels, off the
// window's origin: each image row is the matching row of the window's
// picture, whatever the pack state the image library left.
TEST_F(CaptureReferenceImages, OddSizedAreaOffTheOriginReadsBackRowForRow) {
    auto quad = make_quad_model(-2.5f, -2.5f, 0.3f, 0.2f, 0.0f);
    quad->texture = make_texture(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    const std::vector<uint8_t> whole = capture(*quad).color_image;
    DrawingArea odd;
    odd.x = 3;
    odd.y = 5;
    odd.width = 97;
    odd.height = 61;
    const FrameImages images = capture(*quad, odd);
    ASSERT_EQ(images.width, 97);
    ASSERT_EQ(images.height, 61);
    ASSERT_EQ(images.color_image.size(), 4u * 97 * 61);
    int drawn = 0;
    for (int y = 0; y < odd.height; ++y)
        for (int x = 0; x < odd.width; ++x) {
            const uint8_t* got = &images.color_image[4 * (static_cast<size_t>(y) * odd.width + x)];
            const uint8_t* want = pixel_at(whole, x + odd.x, y + odd.y);
            ASSERT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want, want + 4)) << x << "," << y;
            drawn += got[0] != 0 || got[2] != 0;
        }
    EXPECT_GT(drawn, 97 * 61 / 4);
}

}  // namespace
