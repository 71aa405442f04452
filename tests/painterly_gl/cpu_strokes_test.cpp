// The CPU painter inside the GL frame: its picture reaches the back buffer
// byte for byte, the brush is read from its texture once, and the frame
// leaves the GL state as GL's own strokes leave it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "painterly/style_strokes.h"
#include "painterly_gl/paint_frame.h"
#include "painterly_gl/stroke_painter_choice.h"
#include "tests/painterly_gl/gl_fixture.h"

namespace {

// Every test sets the program's GL state again, so none depends on what an earlier one left
// enabled or bound.
class CpuStrokes : public ::testing::Test {
protected:
    void SetUp() override { open_gl_window(); }
};

// The painter outlives the frame, so the picture it computed can be compared with the pixels read
// back from GL.
TEST_F(CpuStrokes, ThePictureReachesTheBackBufferByteForByte) {
    auto ball = load_sample_ball();
    ball->seed_strokes(1250);
    const unsigned brush = load_sample_brush();
    ASSERT_NE(brush, 0u);
    StrokePainter painter;
    painter.painter = Painter::cpu;
    set_frame_modelview(2.5f, 10, 20, 0);
    const int drawn = paint_frame(*ball, brush, 10, 20, 0, own_look_style(initial_stroke_controls()), test_area(), nullptr, &painter);
    EXPECT_GT(drawn, 100);
    const std::vector<uint8_t> shown = read_area();
    const StrokePicture& picture = painter.cpu.picture;
    // Equal sizes let one index address the same pixel in both buffers in the loop below.
    ASSERT_EQ(picture.width, gl_area);
    ASSERT_EQ(picture.height, gl_area);
    size_t differing = 0, lit = 0;
    // Steps over whole RGBA pixels and compares only the three colour bytes; alpha is left out.
    for (size_t i = 0; i < shown.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            differing += shown[i + c] != picture.rgba[i + c];
            lit += shown[i + c] != 0;
        }
    EXPECT_EQ(differing, 0u);
    // Keeps two black pictures from passing as equal. It counts bytes, not pixels: shown has 4 *
    // 128 * 128 = 65536, so more than 8192 colour bytes must be non-zero.
    EXPECT_GT(lit, shown.size() / 8);
    EXPECT_TRUE(painter.cpu.brush_usable);
    EXPECT_TRUE(painter.cpu.brush.white) << "the sample brush is white";
}

// Paints the same frame once with each painter and compares the GL state left behind, slot 0 for
// GL and slot 1 for the CPU.
TEST_F(CpuStrokes, TheFrameLeavesTheStateGlsStrokesLeave) {
    auto ball = load_sample_ball();
    ball->seed_strokes(300);
    const unsigned brush = load_sample_brush();
    float colours[2][4];
    GLboolean textured[2], blending[2], depth_test[2];
    for (int k = 0; k < 2; ++k) {
        // A new painter for each round, so that nothing held from the first can affect the second.
        StrokePainter painter;
        painter.painter = k == 0 ? Painter::gl : Painter::cpu;
        // Both rounds start from the same rand sequence, so a difference in the colour left behind
        // cannot come from different random values.
        std::srand(3);
        set_frame_modelview(2.5f, 0, 30, 0);
        paint_frame(*ball, brush, 0, 30, 0, own_look_style(initial_stroke_controls()), test_area(), nullptr, &painter);
        glGetFloatv(GL_CURRENT_COLOR, colours[k]);
        textured[k] = glIsEnabled(GL_TEXTURE_2D);
        blending[k] = glIsEnabled(GL_BLEND);
        depth_test[k] = glIsEnabled(GL_DEPTH_TEST);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<unsigned>(bound), brush);
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(colours[0][c], colours[1][c]);
    EXPECT_EQ(textured[0], textured[1]);
    EXPECT_EQ(blending[0], blending[1]);
    EXPECT_EQ(depth_test[0], depth_test[1]);
}

TEST_F(CpuStrokes, ANewBrushUnderTheOldTexturesNameIsReadAfterForgetBrush) {
    auto ball = load_sample_ball();
    ball->seed_strokes(600);
    StrokePainter painter;
    painter.painter = Painter::cpu;
    // A coloured brush, then a white one of the same size under the same name.
    std::vector<uint8_t> texels(4 * 8 * 8, 255);
    // Clearing green turns each texel from white into opaque magenta (255, 0, 255, 255), so the
    // brush cannot count as white.
    for (size_t i = 0; i < texels.size(); i += 4) texels[i + 1] = 0;
    const unsigned brush = make_texture(8, 8, texels);
    set_frame_modelview(2.5f, 0, 0, 0);
    paint_frame(*ball, brush, 0, 0, 0, own_look_style(initial_stroke_controls()), test_area(), nullptr, &painter);
    EXPECT_FALSE(painter.cpu.brush.white);
    std::vector<uint8_t> white(4 * 8 * 8, 255);
    // Replaces the texels in place: name and size stay the same, so neither tells the painter that
    // the brush has changed.
    glBindTexture(GL_TEXTURE_2D, brush);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    set_frame_modelview(2.5f, 0, 0, 0);
    paint_frame(*ball, brush, 0, 0, 0, own_look_style(initial_stroke_controls()), test_area(), nullptr, &painter);
    EXPECT_FALSE(painter.cpu.brush.white) << "read once, not every frame";
    // Drops the brush held by the painter, so the next frame reads the texture again and finds it
    // white.
    forget_brush(painter.cpu);
    set_frame_modelview(2.5f, 0, 0, 0);
    paint_frame(*ball, brush, 0, 0, 0, own_look_style(initial_stroke_controls()), test_area(), nullptr, &painter);
    EXPECT_TRUE(painter.cpu.brush.white);
    glDeleteTextures(1, &brush);
}

}  // namespace
