// The canvas under the paint: the style's background colour, times a canvas
// or paper texture tiled over the picture at one texel per pixel.  No GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Fills `out` (RGBA, width x height, bottom row first, alpha 255) with
// `background` (red, green, blue 0..1) times texture texel (x mod
// texture_width, y mod texture_height) / 255 per channel; the background
// alone when the texture is empty (texture_width or texture_height 0).
// `texture` holds RGBA texels, bottom row first.
void make_canvas_picture(const std::array<float, 3>& background, const uint8_t* texture, int texture_width,
                         int texture_height, int width, int height, std::vector<uint8_t>& out);
