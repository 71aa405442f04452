// A GL context with no display: Mesa's surfaceless EGL platform, and a
// pbuffer of the drawing area's size to draw into.  A pbuffer stores its
// rows as a window does (a framebuffer object stores them the other way up,
// which moves pixels at primitive edges on llvmpipe), and its buffers are
// chosen with the sizes the program's window gets on the same renderer, so
// the same calls give the same pixels.
#pragma once

#include <string>

struct OffscreenContext {
    void* display = nullptr;  // EGLDisplay of the surfaceless platform
    void* context = nullptr;  // EGLContext, desktop OpenGL with the fixed-function pipeline
    void* surface = nullptr;  // EGLSurface, the pbuffer
    int width = 0;            // pbuffer size in pixels
    int height = 0;
    int depth_bits = 0;       // depth buffer actually obtained
};

// Opens the display, a pbuffer of width x height (both >= 1) with 8-bit red,
// green and blue, no alpha and the deepest depth buffer offered (32 bits on
// llvmpipe, as its windows have), a context on it, and makes it current on
// the calling thread.  Needs no DISPLAY and ignores it.  false, with one
// line in `error`, when any step fails; `out` is then closed.
bool open_offscreen_context(int width, int height, OffscreenContext& out, std::string& error);

// Releases the context, the pbuffer and the display; any number of times.
void close_offscreen_context(OffscreenContext& context);
