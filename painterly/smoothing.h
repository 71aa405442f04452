// Five-point smoothing of a frame's colour picture.  No GL.
#pragma once

struct FrameImages;

// Fills smoothed_image from color_image (width x height, frame_images.h):
// interior bytes (2 P + the four direct neighbours) / 6, truncated; the
// outermost rows and columns copied.
void smooth_color_image(FrameImages& images);
