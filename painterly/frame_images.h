// The working images of one painterly frame: two pictures of the model read
// back from the back buffer, the smoothed colour picture and, when strokes
// are oriented, the edge field derived from it.
//
// Every buffer keeps OpenGL's read-back layout: x from the left, y from the
// bottom (the first row in memory is the bottom row of the picture), pixel
// index i = y * width + x, rows packed without gaps.  Byte images hold four
// bytes per pixel, red, green, blue, alpha (byte 4 * i + k is channel k of
// pixel i, 4 * width * height bytes); float images and the mask hold one
// value per pixel (width * height entries).  No GL.
#pragma once

#include <cstdint>
#include <vector>

// The part of the window a frame draws into (the window less the panel), in
// window pixels from the bottom left.  Window coordinates of the frame's
// viewport are then image coordinates.
struct DrawingArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FrameImages {
    int32_t width = 0;   // of the drawing area, pixels
    int32_t height = 0;
    std::vector<uint8_t> lit_image;       // RGBA: the model lit, untextured (grey)
    std::vector<uint8_t> color_image;     // RGBA: the model lit and textured
    std::vector<uint8_t> smoothed_image;  // RGBA: color_image after the five-point smoothing
    // The edge field, empty in a frame without orientation.
    std::vector<float> luminance;   // 0.59 G + 0.30 R + 0.11 B of smoothed_image, 0..255
    std::vector<float> gradient_x;  // L(x, y) - L(x - 1, y); 0 in column 0
    std::vector<float> gradient_y;  // L(x, y) - L(x, y - 1); 0 in row 0
    std::vector<uint8_t> edge_mask; // 1 where |gradient| > threshold, else 0
    // Window depth of the colour picture (0 near .. 1 far, 1 where nothing
    // was drawn), for a painting style that looks behind its strokes; empty
    // otherwise.
    std::vector<float> depth;
};

// Frees every buffer (the edge field too, when present) and keeps the size.
void release_frame_images(FrameImages& images);
