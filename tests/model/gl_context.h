// The GL side of the model tests: one hidden GLUT window per test process
// whose context stays current, the image library set up for it, and an
// offscreen framebuffer to draw into and read back.
#pragma once

#include <cstdint>
#include <vector>

// Creates the window and context on the first call (the display comes from
// DISPLAY), initialises DevIL for OpenGL; later calls do nothing.
void ensure_gl_context();

// A colour and depth framebuffer of width x height pixels, bound for drawing
// and reading while it lives; the viewport covers it.
struct Offscreen {
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // RGBA bytes of every pixel, bottom row first, index 4 * (y * width + x).
    std::vector<uint8_t> read_rgba() const;

    int width, height;
    unsigned framebuffer = 0, colour = 0, depth = 0;
};
