// A stroke's angle by its definition: the whole 2r x 2r window around its
// pixel evaluated for every stroke, with nothing shared between strokes.
// The oracle that stroke_angle_fast (painterly/stroke_orientation.h) matches
// bit for bit.
#pragma once

#include <cstdint>

// The angle (degrees) of the stroke at pixel (x, y) from the edge field of a
// width x height image (bottom row first, index y * width + x), with window
// radius orientation_radius(width); pixels of the window outside the image
// are skipped.  90 when none is an edge.
float stroke_angle_at(int x, int y, const float* gradient_x, const float* gradient_y, const uint8_t* edge_mask,
                      int width, int height);
