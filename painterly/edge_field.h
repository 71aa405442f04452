// The edge field of a frame's smoothed picture, which the stroke
// orientation reads.  No GL.
#pragma once

struct FrameImages;

// Fills luminance, gradient_x, gradient_y and edge_mask from smoothed_image
// (width x height, frame_images.h).  `threshold` is compared strictly with
// the float gradient magnitude.
void build_edge_field(FrameImages& images, float threshold);
