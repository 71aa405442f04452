// Stroke orientation: the angle that turns a stroke along the edges of the
// picture near its pixel.  Images are laid out as frame_images.h says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameImages;

// Window radius for a drawing area `width` pixels wide: ceil(width / 25),
// 0 for a width of 0 or less.
int orientation_radius(int width);

// Degrees, counter-clockwise about the viewing axis: 90 plus the mean of the
// edge pixels' gradient angles (atan2, converted with 3.14159), weighted by
// exp(-distance), over the 2r x 2r window of offsets -r .. r - 1 around pixel
// (x, y); pixels outside the image are skipped; 90 when none is an edge.
// This form asks the drawing area (get_viewport_area) for width and height.
float stroke_angle_at(int x, int y, const float* gradient_x, const float* gradient_y, const uint8_t* edge_mask);
// The same with the image size given; the buffers hold width * height values.
float stroke_angle_at(int x, int y, const float* gradient_x, const float* gradient_y, const uint8_t* edge_mask,
                      int width, int height);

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

// Bit for bit stroke_angle_at(x, y, ...) of the images the field was built
// from, with the same summation order; x and y within +-2^30.
float stroke_angle_fast(const OrientationField& field, int x, int y);
// The same for `count` strokes at pixels (x[k], y[k]), into angles[k];
// large batches are shared out among a few threads.
void stroke_angles_fast(const OrientationField& field, const int32_t* x, const int32_t* y, size_t count,
                        float* angles);
