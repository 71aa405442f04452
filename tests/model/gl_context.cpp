/*
 * Opens the one test window and wraps a framebuffer with colour and depth renderbuffers for
 * drawing and reading back. The Offscreen constructor first makes sure of the context, then leaves
 * its framebuffer bound; read_rgba relies on that, as it reads whichever framebuffer is bound. The
 * destructor binds the window again but leaves the viewport as it was set.
 */
#include "tests/model/gl_context.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "tests/support/gl_window.h"

void ensure_gl_context() {
    static bool done = false;
    if (done) return;
    // Set before the window opens, so a failed opening is not tried again.
    done = true;
    // Large enough for the tests that draw into the window itself.
    open_test_window(160, 120);
}

Offscreen::Offscreen(int w, int h) : width(w), height(h) {
    ensure_gl_context();
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glViewport(0, 0, w, h);
}

Offscreen::~Offscreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &framebuffer);
}

std::vector<uint8_t> Offscreen::read_rgba() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(4 * width * height));
    // Rows must be packed: an alignment of 8 would pad a 3-pixel row from 12 to 16 bytes and
    // overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
