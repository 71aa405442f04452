// GL test support: one GLUT window per test process with the program's
// panel beside its drawing area and the GL state that start-up fixes, and a
// few small models and textures to paint.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/mesh_model.h"

// Side of the square drawing area of every GL test, pixels.
constexpr int gl_area = 128;

// Opens the window and initialises the image library on the first call; on
// every call builds a new panel (every control at its initial value) and
// sets the GL state as start-up does.
void open_gl_window();

// The frame loop's modelview: T(0, 0, -distance) Rx Ry Rz, angles in degrees.
void set_frame_modelview(float distance, float ax, float ay, float az);

// The drawing area of the back buffer, RGBA, bottom row first.
std::vector<uint8_t> read_area();

// Texture of width x height RGBA texels (bottom row first), nearest filtering.
unsigned make_texture(int width, int height, const std::vector<uint8_t>& rgba);

// A model of one quad facing +z from (x0, y0) to (x1, y1) at depth z, whose
// texture coordinates run 0..1 left to right and bottom to top; its bounds
// computed, no anchors.
std::unique_ptr<MeshModel> make_quad_model(float x0, float y0, float x1, float y1, float z);

// The sample beach ball of assets/, loaded as the program loads it.
std::unique_ptr<MeshModel> load_sample_ball();
// The sample brush of assets/, loaded as the program loads it.
unsigned load_sample_brush();

// The pixel of the drawing area at (x, y) in an RGBA read-back.
inline const uint8_t* pixel_at(const std::vector<uint8_t>& image, int x, int y) {
    return image.data() + 4 * (static_cast<size_t>(y) * gl_area + x);
}
