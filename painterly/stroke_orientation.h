// Stroke orientation: the angle that turns a stroke along the edges of the
// picture near its pixel.  Images are laid out as frame_images.h says.  No GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameImages;

// Window radius for a drawing area `width` pixels wide: ceil(width / 25),
// 0 for a width of 0 or less.
int orientation_radius(int width);

// The terms of a stroke's angle, shared with the per-stroke window
// (oracles/window_orientation.h) so that both give the same bits.  The
// angle is in degrees, counter-clockwise about the viewing axis: 90 plus the
// mean of the edge pixels' gradient angles, weighted by exp(-distance), over
// the 2r x 2r window of offsets -r .. r - 1 around the stroke's pixel; 90
// when the window holds no edge pixel.
//
// exp(-distance) of window offset (dx, dy).
float window_weight(int dx, int dy);
// atan2(gy, gx) in radians, rounded to float.
float gradient_angle(float gx, float gy);
// Adds one edge pixel: angle_sum += angle * weight * 180 / 3.14159 (so every
// angle counts slightly more than its degrees), weight_sum += weight.
void add_angle_term(float& angle_sum, float& weight_sum, float angle, float weight);
// The result: angle_sum / weight_sum + 90, or 90 when weight_sum is not above 0.
float mean_angle_plus_90(float angle_sum, float weight_sum);

// What the strokes of one frame share: the gradient angle of every edge
// pixel, the weight of every window offset, and for each row the next edge
// column at or after every column, so a window visits only its edge pixels.
struct OrientationField {
    int width = 0;
    int height = 0;
    int radius = 0;
    std::vector<float> edge_angle;      // width * height; meaningful at edge pixels only
    std::vector<float> offset_weight;   // (2 radius)^2, row (dy + radius), column (dx + radius)
    std::vector<int32_t> next_edge;     // height rows of width + 1 columns; width = none
};

// Builds the field from the edge field of `images` (build_edge_field first).
void build_orientation_field(const FrameImages& images, OrientationField& field);

// The angle of the stroke at pixel (x, y) of the images the field was built
// from; x and y within +-2^30.
float stroke_angle_fast(const OrientationField& field, int x, int y);
// The same for `count` strokes at pixels (x[k], y[k]), into angles[k];
// large batches are shared out among a few threads.
void stroke_angles_fast(const OrientationField& field, const int32_t* x, const int32_t* y, size_t count,
                        float* angles);
