// Pictures of the loaded model (app.model) as the frame loop draws them in
// the program's window, read back from the back buffer before any swap, and
// what tests measure on them.  RGBA, bottom row first, the drawing area's
// size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The plain view: the frame loop's view and transform (begin_model_transform,
// with the angles advanced by the speeds), lighting on, the model drawn
// textured.
std::vector<uint8_t> plain_frame_picture(int* width, int* height);

// The painterly frame under the same view and transform (render_painterly
// with app.brush_texture).
std::vector<uint8_t> painterly_frame_picture(int* width, int* height);

// Window coordinates (x, y from the drawing area's lower left, z the depth,
// 0 at the near plane and 1 at the far one) of the 8 corners of the loaded
// model's box, under the frame loop's own view and transform (the angles
// advanced by the speeds).
std::vector<std::array<double, 3>> projected_model_box();

// Resizes the program's window and lets its reshape run.  The software GL
// takes a window's new size at a buffer swap, so two swaps follow.
void resize_main_window(int width, int height);

// Whether pixel `pixel` of an RGBA picture is not black.
inline bool lit(const std::vector<uint8_t>& rgba, size_t pixel) {
    return rgba[4 * pixel] != 0 || rgba[4 * pixel + 1] != 0 || rgba[4 * pixel + 2] != 0;
}

size_t lit_count(const std::vector<uint8_t>& rgba);

// The smallest rectangle holding every lit pixel: x0, y0, x1, y1 inclusive;
// x1 < x0 when nothing is lit.
std::array<int, 4> lit_bounds(const std::vector<uint8_t>& rgba, int width, int height);
