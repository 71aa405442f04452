#include "render_tool/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

#include "software_gl/software_gl.h"

namespace {

// Buffer sizes in order of preference.  The main window (double-buffered
// RGB with depth) gets no alpha and 32 depth bits on llvmpipe; the depth
// resolution decides which of two strokes at almost the same depth wins, so
// the same sizes are asked for first.
struct BufferSizes {
    EGLint alpha, depth, stencil;
};
constexpr BufferSizes preferred_sizes[] = {{0, 32, 0}, {0, 24, 8}, {0, 24, 0}, {8, 32, 0}, {8, 24, 8}, {8, 24, 0}};

std::string egl_failure(const char* step) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

EGLint attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = -1;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

// The first config of the preferred sizes, matched exactly (eglChooseConfig
// takes sizes as minimums and sorts deeper buffers first).
EGLConfig pick_config(EGLDisplay display) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                             EGL_SAMPLE_BUFFERS, 0, EGL_NONE};
    EGLConfig configs[256];
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, configs, 256, &count)) return nullptr;
    for (const BufferSizes& sizes : preferred_sizes)
        for (EGLint i = 0; i < count; ++i)
            if (attribute(display, configs[i], EGL_RED_SIZE) == 8 && attribute(display, configs[i], EGL_GREEN_SIZE) == 8 &&
                attribute(display, configs[i], EGL_BLUE_SIZE) == 8 &&
                attribute(display, configs[i], EGL_ALPHA_SIZE) == sizes.alpha &&
                attribute(display, configs[i], EGL_DEPTH_SIZE) == sizes.depth &&
                attribute(display, configs[i], EGL_STENCIL_SIZE) == sizes.stencil)
                return configs[i];
    return nullptr;
}

// The renderer that contexts of `config` get, from a context of its own
// that is current without a surface only for the question, so that the
// frames' context starts as a context made current on its pbuffer does.
std::string renderer_of(EGLDisplay display, EGLConfig config) {
    EGLContext probe = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (probe == EGL_NO_CONTEXT) return "";
    std::string renderer;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, probe)) {
        renderer = current_gl_renderer();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, probe);
    return renderer;
}

}  // namespace

bool open_offscreen_context(int width, int height, OffscreenContext& out, std::string& error) {
    close_offscreen_context(out);
    const auto fail = [&](const std::string& why) {
        error = why;
        close_offscreen_context(out);
        return false;
    };
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(egl_failure("opening the surfaceless EGL display"));
    if (!eglInitialize(display, nullptr, nullptr)) return fail(egl_failure("initialising EGL"));
    out.display = display;
    if (!eglBindAPI(EGL_OPENGL_API)) return fail(egl_failure("choosing desktop OpenGL"));
    const EGLConfig config = pick_config(display);
    if (!config) return fail("no EGL pbuffer config with 8-bit RGB and a depth buffer");
    // On the software rasteriser the frame is drawn into the left of a
    // wider buffer, as in the window (whose framebuffer holds the panel's
    // columns too); the exact width when the wider one cannot be had.
    const int surface_width = offscreen_surface_width(width, is_software_rasteriser(renderer_of(display, config)));
    const EGLint padded_size[] = {EGL_WIDTH, surface_width, EGL_HEIGHT, height, EGL_NONE};
    const EGLint exact_size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    const EGLint* size = padded_size;
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE) {
        size = exact_size;
        surface = eglCreatePbufferSurface(display, config, size);
    }
    if (surface == EGL_NO_SURFACE) return fail(egl_failure("creating the pbuffer"));
    out.surface = surface;
    EGLSurface reference_surface = eglCreatePbufferSurface(display, config, size);
    if (reference_surface == EGL_NO_SURFACE) return fail(egl_failure("creating the second pbuffer"));
    out.reference_surface = reference_surface;
    // No attributes: a compatibility context, with immediate mode, lighting
    // and the matrix stacks that the frame uses.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return fail(egl_failure("creating the GL context"));
    out.context = context;
    if (!eglMakeCurrent(display, surface, surface, context)) return fail(egl_failure("making the context current"));
    EGLint got_width = 0, got_height = 0;
    eglQuerySurface(display, surface, EGL_WIDTH, &got_width);
    eglQuerySurface(display, surface, EGL_HEIGHT, &got_height);
    if (got_width < width || got_height != height) return fail("the pbuffer is smaller than the drawing area");
    // The pbuffer's storage comes later, when it is drawn into: a size that
    // no viewport can cover is refused here instead.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (width > largest[0] || height > largest[1])
        return fail("a drawing area of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is larger than GL can draw (" + std::to_string(largest[0]) + " x " +
                    std::to_string(largest[1]) + ")");
    out.width = width;
    out.height = height;
    out.depth_bits = attribute(display, config, EGL_DEPTH_SIZE);
    return true;
}

bool use_offscreen_surface(const OffscreenContext& c, void* surface) {
    return eglMakeCurrent(static_cast<EGLDisplay>(c.display), static_cast<EGLSurface>(surface),
                          static_cast<EGLSurface>(surface), static_cast<EGLContext>(c.context)) == EGL_TRUE;
}

void close_offscreen_context(OffscreenContext& c) {
    EGLDisplay display = static_cast<EGLDisplay>(c.display);
    if (display != EGL_NO_DISPLAY) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (c.context) eglDestroyContext(display, static_cast<EGLContext>(c.context));
        if (c.surface) eglDestroySurface(display, static_cast<EGLSurface>(c.surface));
        if (c.reference_surface) eglDestroySurface(display, static_cast<EGLSurface>(c.reference_surface));
        // Leaves the display itself initialised: eglTerminate would also end
        // the split drawing's worker contexts on the same display.
    }
    c = OffscreenContext();
}
