// The canvas under the paint: the style's background colour, its grain
// (a canvas weave or a paper texture, grey about 128) tiled over the picture
// at one texel per pixel, and that grain as the height the paint's relief
// starts from.  No GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// How far the grain moves the background's brightness: a texel of 0 or 255
// darkens or lightens it by this share.
constexpr float grain_contrast = 0.12f;

// Fills `colour` and `height` (RGBA, width x height, bottom row first, alpha
// 255): colour the background (red, green, blue 0..1) times 1 +
// grain_contrast x (g - 128) / 128, height g / 4 in every channel, g being
// grain texel (x mod grain_width, y mod grain_height).  Without a grain
// (grain_width or grain_height 0) the background alone and height 0.
// `grain` holds one byte a texel, bottom row first.
void make_canvas_picture(const std::array<float, 3>& background, const uint8_t* grain, int grain_width,
                         int grain_height, int width, int height, std::vector<uint8_t>& colour,
                         std::vector<uint8_t>& relief_height);

struct LayerReference;

// Lays a wash of `reference`'s colours (painterly/layer_reference.h) over
// `colour` (RGBA, width x height, bottom row first): at every window pixel
// the reference's colour there with opacity `opacity` times its coverage
// eased from 0 at 0.3 to 1 at 0.7, so that the wash keeps within the model
// with a soft edge.
void lay_underpainting(const LayerReference& reference, float opacity, int width, int height,
                       std::vector<uint8_t>& colour);
