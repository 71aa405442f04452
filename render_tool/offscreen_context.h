// A GL context with no display: Mesa's surfaceless EGL platform, and a
// pbuffer of the drawing area's size to draw into.  A pbuffer stores its
// rows as a window does (a framebuffer object stores them the other way up,
// which moves pixels at primitive edges on llvmpipe), and its buffers are
// chosen with the sizes the program's window gets on the same renderer, so
// the same calls give the same pixels.  A second pbuffer like the first
// lets the next frame's reference pictures be drawn while the canvas still
// holds the strokes of the frame before.
#pragma once

#include <string>

struct OffscreenContext {
    void* display = nullptr;  // EGLDisplay of the surfaceless platform
    void* context = nullptr;  // EGLContext, desktop OpenGL with the fixed-function pipeline
    void* surface = nullptr;  // EGLSurface, the pbuffer the frames are read from
    void* reference_surface = nullptr;  // EGLSurface of the same size and buffers
    int width = 0;            // the drawing area in pixels (the pbuffers may be wider)
    int height = 0;
    int depth_bits = 0;       // depth buffer actually obtained
};

// Opens the display, two pbuffers of height rows and
// offscreen_surface_width (software_gl/software_gl.h) columns (width when
// that is refused; both >= 1) with 8-bit red, green and blue, no alpha and the deepest depth buffer offered (32 bits on
// llvmpipe, as its windows have), a context on them, the first current on
// the calling thread.  Needs no DISPLAY and ignores it.  false, with one
// line in `error`, when any step fails; `out` is then closed.
bool open_offscreen_context(int width, int height, OffscreenContext& out, std::string& error);

// Makes `surface` (the context's or its reference_surface) the current draw
// and read surface of the context, whose state it keeps.  false when EGL
// refuses.
bool use_offscreen_surface(const OffscreenContext& context, void* surface);

// Releases the context, the pbuffers and the display; any number of times.
void close_offscreen_context(OffscreenContext& context);
