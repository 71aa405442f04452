// The picture one stroke layer is made from and judged against (Hertzmann
// 1998): the frame's colour picture blurred to the layer's stroke size, over
// the model's own pixels only, so that no stroke takes the background into
// its colour.  A coarse layer's picture is kept at a reduced resolution
// (blocks of scale x scale window pixels), as its blur leaves nothing finer,
// and in bytes; the direction field of its edges, blurred wider still, at a
// coarser resolution of its own.  No GL.
#pragma once

#include <cstdint>
#include <vector>

struct FrameImages;

struct LayerReference {
    int scale = 1;              // window pixels per reference pixel, along x and y
    int width = 0, height = 0;  // reference pixels: ceil(window size / scale)
    float sigma = 0.0f;         // the blur, window pixels
    // Pixel (x, y) at index y * width + x, bottom row first, as the frame's
    // pictures; it covers window pixels [x scale, (x + 1) scale) and the same in y.
    std::vector<uint8_t> colour;    // red, green, blue: the mean colour of covered pixels nearby; 0 where none
    std::vector<uint8_t> coverage;  // 0..255: the share of the model's pixels nearby, blurred alike
    // add_reference_tensor's: gx^2, gx gy, gy^2 per tensor pixel, each
    // covering tensor_scale x tensor_scale window pixels; empty until then.
    int tensor_scale = 1;
    int tensor_width = 0, tensor_height = 0;
    std::vector<float> tensor;
};

// The scale for a blur of `sigma` window pixels: sigma / 1.5, at least 1 and
// at most 16.
int reference_scale(float sigma);

// Builds the reference of `images` (color_image, width x height) for a layer
// whose blur is `sigma` window pixels; coverage[i] is 1 where the model was
// drawn at window pixel i (width x height entries), else 0.
void make_layer_reference(const FrameImages& images, const std::vector<uint8_t>& coverage, float sigma,
                          LayerReference& reference);

// The colour (0..255) at window position (wx, wy) (pixel centres at +0.5),
// between reference pixels, weighted by their coverage, positions outside
// clamped to the edge.
void reference_colour(const LayerReference& reference, double wx, double wy, float rgb[3]);

// The luminance gradient (0.30 R + 0.59 G + 0.11 B) at the reference pixel
// under (wx, wy), in luminance per window pixel (3 x 3 Sobel, over 8, over
// the scale).
void reference_gradient(const LayerReference& reference, double wx, double wy, float* gx, float* gy);

// The coverage (0..1) at the reference pixel under (wx, wy); 0 outside.
float reference_coverage(const LayerReference& reference, double wx, double wy);
// The coverage at (wx, wy) between reference pixels, clamped to the edge.
float reference_coverage_between(const LayerReference& reference, double wx, double wy);

// Window pixels of `values` (width x height x channels floats) averaged into
// blocks of scale x scale, ceil-sized; partial blocks average what they hold.
void downsample_blocks(const float* values, int width, int height, int channels, int scale, std::vector<float>& out);

// The structure tensor of the reference's luminance -- gx^2, gx gy, gy^2 of
// reference_gradient at every reference pixel -- averaged into the blocks of
// reference_scale(sigma) window pixels (or the reference's own, if larger)
// and blurred by `sigma` window pixels, so that directions carry from the
// edges into flat parts nearby.
void add_reference_tensor(LayerReference& reference, float sigma);

// The direction of the edges at (wx, wy), degrees counter-clockwise from the
// picture's x axis (0..180): normal to the tensor's main gradient direction,
// eased toward 0 (horizontal) where its gradients are weaker than `threshold`
// luminance per pixel.  With `magnitude`, also the smoothed gradient's
// magnitude there (the root of the tensor's trace).  Needs
// add_reference_tensor; 0 (and magnitude 0) without it.
float reference_edge_angle(const LayerReference& reference, double wx, double wy, float threshold,
                           float* magnitude = nullptr);
