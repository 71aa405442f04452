// A Gaussian blur of a float picture, approximated by three box blurs of
// widths chosen for the standard deviation (Kovesi, "Fast Almost-Gaussian
// Filtering", 2010): the cost per pixel does not grow with sigma.  Pixels
// outside the picture count as 0, so blurring a coverage channel beside
// colours premultiplied by it, then dividing, gives colours of covered
// pixels only.  No GL.
#pragma once

#include <vector>

// Blurs `image` (width x height pixels of `channels` interleaved floats, row
// after row) in place by about a Gaussian of standard deviation `sigma`
// pixels; sigma below 0.5 leaves it as it is.
void gaussian_blur(std::vector<float>& image, int width, int height, int channels, float sigma);

// The three box widths (odd, in pixels) whose succession approximates a
// Gaussian of `sigma`.
void gaussian_box_widths(float sigma, int widths[3]);
