// The painterly GL tests' window (tests/support/gl_window.h) with a square
// drawing area at its origin and room beside it, as the panel leaves it, and
// a few small models and textures to paint.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/mesh_model.h"
#include "painterly/frame_images.h"
#include "painterly/stroke_attributes.h"

// Side of the square drawing area of every GL test, pixels.
constexpr int gl_area = 128;

// Opens the window (wider than the drawing area) on the first call, and on
// every call sets the program's GL state for the drawing area.
void open_gl_window();

// The drawing area: gl_area x gl_area at the window's origin.
DrawingArea test_area();

// The stroke controls as the window's frame reads them from a panel whose
// every control is at its initial value.
StrokeControls initial_stroke_controls();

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
