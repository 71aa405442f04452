// The GL side of the model tests: the test process's one window
// (tests/support/gl_window.h), whose context stays current, and an
// offscreen framebuffer to draw into and read back.
#pragma once

#include <cstdint>
#include <vector>

// Opens the window on the first call (the display comes from DISPLAY), the
// image library set up as the program sets it up; later calls do nothing.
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
