// The offscreen context: made with no display, of the drawing area's size
// (odd sizes too), with the buffers the frame code draws into and reads.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render_tool/offscreen_context.h"

namespace {

TEST(OffscreenContext, OpensWithoutADisplayAtAnOddSize) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "these tests must run with no X display";
    OffscreenContext c;
    std::string error;
    ASSERT_TRUE(open_offscreen_context(501, 377, c, error)) << error;
    EXPECT_EQ(c.width, 501);
    EXPECT_EQ(c.height, 377);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(std::string(renderer).find("llvmpipe"), std::string::npos) << renderer;
    // The window's depth resolution on llvmpipe.
    EXPECT_EQ(c.depth_bits, 32);
    GLint depth_bits = 0, alpha_bits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_ALPHA_BITS, &alpha_bits);
    EXPECT_EQ(depth_bits, 32);
    EXPECT_EQ(alpha_bits, 0);

    // The frame draws into and reads from the back buffer, as in the window.
    while (glGetError() != GL_NO_ERROR) {
    }
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A cleared rectangle lands where window coordinates say, bottom row first.
    glViewport(0, 0, 501, 377);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(500, 0, 1, 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> rgba(4 * 501 * 377);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 501, 377, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(rgba[4 * (0 * 501 + 500)], 255);
    EXPECT_EQ(rgba[4 * (1 * 501 + 500)], 255);
    EXPECT_EQ(rgba[4 * (2 * 501 + 500)], 0);
    EXPECT_EQ(rgba[4 * (0 * 501 + 499)], 0);
    EXPECT_EQ(rgba[4 * (376 * 501 + 500)], 0);

    close_offscreen_context(c);
    close_offscreen_context(c);
    EXPECT_EQ(c.context, nullptr);
}

TEST(OffscreenContext, ASecondContextAfterTheFirstIsClosed) {
    OffscreenContext c;
    std::string error;
    ASSERT_TRUE(open_offscreen_context(1, 1, c, error)) << error;
    close_offscreen_context(c);
    ASSERT_TRUE(open_offscreen_context(64, 48, c, error)) << error;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);  // a new context's viewport covers its surface
    EXPECT_EQ(viewport[3], 48);
    close_offscreen_context(c);
}

TEST(OffscreenContext, TheReferenceSurfaceHasBuffersOfItsOwnAndTheContextsState) {
    OffscreenContext c;
    std::string error;
    ASSERT_TRUE(open_offscreen_context(503, 17, c, error)) << error;
    ASSERT_NE(c.reference_surface, nullptr);
    glViewport(0, 0, 503, 17);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(use_offscreen_surface(c, c.reference_surface));
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint8_t> rgba(4 * 503 * 17);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 503, 17, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(rgba[4 * (16 * 503 + 502)], 255);  // red, the last pixel of the area
    ASSERT_TRUE(use_offscreen_surface(c, c.surface));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 503);  // the context's state came along
    glReadPixels(0, 0, 503, 17, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(rgba[4 * (16 * 503 + 502)], 0);
    EXPECT_EQ(rgba[4 * (16 * 503 + 502) + 2], 255);  // still blue
    close_offscreen_context(c);
    EXPECT_EQ(c.reference_surface, nullptr);
}

TEST(OffscreenContext, AnImpossibleSizeFailsWithALine) {
    OffscreenContext c;
    std::string error;
    EXPECT_FALSE(open_offscreen_context(1 << 20, 1 << 20, c, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(c.context, nullptr);
    EXPECT_EQ(c.surface, nullptr);
}

}  // namespace
