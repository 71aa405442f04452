/*
 * Turns a stroke's window position into a pixel and that pixel into a look. stroke_pixel decides
 * whether a stroke is drawn, and its pixel then indexes both the smoothed colour picture and the
 * lit one. stroke_attributes only draws the two rand values and hands over to
 * stroke_attributes_from, which reads nothing but its arguments. stroke_corners then lays out the
 * ungrown, unturned square that the vertex code transforms.
 */
#include "painterly/stroke_attributes.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>

const float stroke_tex_s[4] = {0.0f, 1.0f, 1.0f, 0.0f};
const float stroke_tex_t[4] = {0.0f, 0.0f, 1.0f, 1.0f};

bool stroke_pixel(double wx, double wy, int width, int height, int* px, int* py) {
    // The test is written as a negated "inside" because NaN, left by an anchor that failed to
    // project, fails all comparisons and so is rejected here. With width 100, wx 98.9 gives pixel
    // 98, and 99.0 is out.
    if (!(wx < width - 1 && wy < height - 1 && wx > 0 && wy > 0)) return false;
    *px = static_cast<int>(wx);
    *py = static_cast<int>(wy);
    return true;
}

float jitter_offset(float jitter, int random) {
    // The remainder runs from 0 to 199, so the factor runs from -0.5 to 0.495. With jitter 2,
    // random 350 leaves 150 and gives 2 x 0.25 = 0.5.
    return static_cast<float>(jitter * (static_cast<double>(random % 200) / 200.0 - 0.5));
}

StrokeAttributes stroke_attributes(const FrameImages& images, int px, int py, const StrokeControls& controls,
                                   float extent) {
    // Two statements: the order of the two rand calls is part of the result.
    const int random_x = std::rand();
    const int random_y = std::rand();
    return stroke_attributes_from(images, px, py, controls, extent, random_x, random_y);
}

StrokeAttributes stroke_attributes_from(const FrameImages& images, int px, int py, const StrokeControls& controls,
                                        float extent, int random_x, int random_y) {
    assert(px >= 0 && px < images.width && py >= 0 && py < images.height);
    const size_t i = static_cast<size_t>(py) * images.width + px;
    assert(4 * i + 3 < images.smoothed_image.size() && 4 * i + 3 < images.lit_image.size());
    const uint8_t* color = images.smoothed_image.data() + 4 * i;
    const uint8_t* lit = images.lit_image.data() + 4 * i;
    StrokeAttributes s;
    s.red = static_cast<float>(color[0] / 255.0);
    s.green = static_cast<float>(color[1] / 255.0);
    s.blue = static_cast<float>(color[2] / 255.0);
    s.jitter_x = jitter_offset(controls.jitter, random_x);
    s.jitter_y = jitter_offset(controls.jitter, random_y);
    s.size = controls.base_size * extent;
    const float brightness = static_cast<float>((lit[0] + lit[1] + lit[2]) / 765.0);
    // With growth 3, a lit pixel of 255, 255, 0 has brightness 510 / 765 = 0.667 and gives a scale
    // of 3; a black one keeps 1.
    s.growth_scale = static_cast<float>(1.0 + static_cast<double>(controls.growth) * brightness);
    return s;
}

void stroke_corners(const StrokeAttributes& stroke, float corner_x[4], float corner_y[4]) {
    const double half = stroke.size * 0.5;
    const float left = static_cast<float>(stroke.jitter_x - half);
    const float right = static_cast<float>(stroke.jitter_x + half);
    const float bottom = static_cast<float>(stroke.jitter_y - half);
    const float top = static_cast<float>(stroke.jitter_y + half);
    corner_x[0] = left;
    corner_y[0] = bottom;
    corner_x[1] = right;
    corner_y[1] = bottom;
    corner_x[2] = right;
    corner_y[2] = top;
    corner_x[3] = left;
    corner_y[3] = top;
}
