/*
 * Builds a reduced, blurred copy of the model's colour picture and answers questions about it at
 * window positions. make_layer_reference masks, reduces and blurs the picture into colour and
 * coverage bytes; add_reference_tensor then derives a smoothed structure tensor from those
 * colours, so it has to run after it. The lookup functions take window pixels and divide by the
 * stored scale themselves. reference_edge_angle reads the tensor, which may be coarser than the
 * colours and has its own scale and size.
 */
#include "painterly/layer_reference.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "base/parallel_for.h"
#include "painterly/frame_images.h"
#include "painterly/gaussian_blur.h"

int reference_scale(float sigma) {
    // Sigma 6 gives blocks of 4 pixels, leaving a blur of 1.5 to do on the small picture. Up to
    // the cap of 16, reached at sigma 24, a reduced picture keeps a remaining sigma of at least
    // 1.5, enough to hide the blocks.
    const float s = std::floor(sigma / 1.5f);
    // Catches sigma below 1.5 and NaN before the conversion to int.
    if (!(s >= 1.0f)) return 1;
    return static_cast<int>(std::min(s, 16.0f));
}

void downsample_blocks(const float* values, int width, int height, int channels, int scale, std::vector<float>& out) {
    // Rounded up so that no pixels are lost: width 10 at scale 4 makes 3 blocks, the last only 2
    // pixels wide.
    const int rw = (width + scale - 1) / scale, rh = (height + scale - 1) / scale;
    const size_t c = static_cast<size_t>(channels);
    // The zeros are the start of the sums below. As out is overwritten first, values must not
    // point into it.
    out.assign(static_cast<size_t>(rw) * rh * c, 0.0f);
    parallel_for(static_cast<size_t>(rh), 8, [&](size_t begin, size_t end) {
        for (size_t ry = begin; ry < end; ++ry) {
            const int y0 = static_cast<int>(ry) * scale, y1 = std::min(height, y0 + scale);
            for (int rx = 0; rx < rw; ++rx) {
                const int x0 = rx * scale, x1 = std::min(width, x0 + scale);
                float* o = out.data() + (ry * rw + rx) * c;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        const float* v = values + (static_cast<size_t>(y) * width + x) * c;
                        for (size_t k = 0; k < c; ++k) o[k] += v[k];
                    }
                // The number of pixels really summed, so that cut-off blocks at the right and top
                // still hold true means.
                const float n = static_cast<float>((x1 - x0) * (y1 - y0));
                for (size_t k = 0; k < c; ++k) o[k] /= n;
            }
        }
    });
}

namespace {

// Clamped before the cast, which would otherwise wrap: 256 would become 0.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

}  // namespace

void make_layer_reference(const FrameImages& images, const std::vector<uint8_t>& coverage, float sigma,
                          LayerReference& reference) {
    const int w = images.width, h = images.height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    assert(images.color_image.size() == 4 * n && coverage.size() == n);
    // Colours premultiplied by coverage beside the coverage itself, so that
    // after averaging and blurring, colour / coverage is the mean colour of
    // covered pixels only.
    std::vector<float> full(4 * n);
    parallel_for(n, 16384, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            // Coverage is taken as yes or no: any non-zero byte counts in full. Partial coverage
            // appears only through the averaging and blurring below.
            const float a = coverage[i] != 0 ? 1.0f : 0.0f;
            for (int k = 0; k < 3; ++k) full[4 * i + k] = a * images.color_image[4 * i + k];
            full[4 * i + 3] = a;
        }
    });
    const int scale = reference_scale(sigma);
    std::vector<float> reduced;
    if (scale > 1)
        downsample_blocks(full.data(), w, h, 4, scale, reduced);
    else
        reduced.swap(full);
    // The full-size floats are no longer needed; freeing them here keeps them from adding to the
    // memory the blur takes.
    std::vector<float>().swap(full);
    const int rw = (w + scale - 1) / scale, rh = (h + scale - 1) / scale;
    // Sigma is in window pixels, the reduced picture in blocks, hence the division.
    gaussian_blur(reduced, rw, rh, 4, sigma / scale);

    // Starts from a fresh reference, so nothing of a previous frame, such as its tensor, is
    // carried into this one.
    reference = LayerReference();
    reference.scale = scale;
    reference.width = rw;
    reference.height = rh;
    reference.sigma = sigma;
    const size_t rn = static_cast<size_t>(rw) * static_cast<size_t>(rh);
    reference.colour.resize(3 * rn);
    reference.coverage.resize(rn);
    parallel_for(rn, 16384, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            // A block half covered by a red of 200 holds 100 with a = 0.5, and dividing gives 200
            // back. The zeros the blur assumes outside the picture shrink both numbers alike, so
            // border colours do not darken. Where a is almost 0 the quotient would be mostly
            // rounding noise, so black is stored.
            const float a = reduced[4 * i + 3];
            reference.coverage[i] = to_byte(255.0f * a);
            for (int k = 0; k < 3; ++k)
                reference.colour[3 * i + k] = a > 1e-4f ? to_byte(reduced[4 * i + k] / a) : 0;
        }
    });
}

namespace {

// The two columns and two rows around a point; fx and fy are the shares of x1 and y1, with x0 and
// y0 taking the rest.
struct Bilinear {
    int x0, y0, x1, y1;
    float fx, fy;
};

// Between the pixels of a picture `width` x `height` whose pixels cover
// `scale` window pixels each.
Bilinear bilinear_at(int scale, int width, int height, double wx, double wy) {
    // The half moves from pixel edges to centres: at scale 4 pixel 1 spans 4 to 8, and its centre
    // wx = 6 gives exactly 1.0. Points beyond the outermost centres are held to them, so the
    // conversion to int below never sees a negative value.
    const double x = std::min(std::max(wx / scale - 0.5, 0.0), width - 1.0);
    const double y = std::min(std::max(wy / scale - 0.5, 0.0), height - 1.0);
    Bilinear b;
    b.x0 = static_cast<int>(x);
    b.y0 = static_cast<int>(y);
    // On the last column both indices coincide; fx is 0 there, so the result is unchanged and no
    // read leaves the picture.
    b.x1 = std::min(b.x0 + 1, width - 1);
    b.y1 = std::min(b.y0 + 1, height - 1);
    b.fx = static_cast<float>(x - b.x0);
    b.fy = static_cast<float>(y - b.y0);
    return b;
}

// The reference pixel under (wx, wy), clamped into the picture.
void pixel_under(const LayerReference& r, double wx, double wy, int* x, int* y) {
    *x = std::min(std::max(static_cast<int>(std::floor(wx / r.scale)), 0), r.width - 1);
    *y = std::min(std::max(static_cast<int>(std::floor(wy / r.scale)), 0), r.height - 1);
}

float luminance_at(const LayerReference& r, int u, int v) {
    // Border pixels repeat outwards, so the Sobel window may hang over the edge without inventing
    // a jump in brightness.
    u = std::min(std::max(u, 0), r.width - 1);
    v = std::min(std::max(v, 0), r.height - 1);
    const uint8_t* c = r.colour.data() + 3 * (static_cast<size_t>(v) * r.width + u);
    return 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

// Sobel of the luminance at reference pixel (x, y), per reference pixel.
void sobel(const LayerReference& r, int x, int y, float* gx, float* gy) {
    const auto l = [&r](int u, int v) { return luminance_at(r, u, v); };
    // The weights 1, 2, 1 add up to 4 and the columns lie 2 pixels apart, so a ramp rising by 1
    // per pixel gives 8; the division by 8 below turns that back into 1.
    const float sx = (l(x + 1, y - 1) + 2 * l(x + 1, y) + l(x + 1, y + 1)) - (l(x - 1, y - 1) + 2 * l(x - 1, y) + l(x - 1, y + 1));
    const float sy = (l(x - 1, y + 1) + 2 * l(x, y + 1) + l(x + 1, y + 1)) - (l(x - 1, y - 1) + 2 * l(x, y - 1) + l(x + 1, y - 1));
    *gx = sx / 8.0f;
    *gy = sy / 8.0f;
}

}  // namespace

void reference_colour(const LayerReference& r, double wx, double wy, float rgb[3]) {
    // An empty reference has no pixel to clamp to, so it has to be turned away before any index is
    // formed.
    if (r.width <= 0 || r.height <= 0) {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    const Bilinear b = bilinear_at(r.scale, r.width, r.height, wx, wy);
    const size_t i00 = static_cast<size_t>(b.y0) * r.width + b.x0, i10 = static_cast<size_t>(b.y0) * r.width + b.x1;
    const size_t i01 = static_cast<size_t>(b.y1) * r.width + b.x0, i11 = static_cast<size_t>(b.y1) * r.width + b.x1;
    // Weighted by coverage too, so that an uncovered neighbour adds no black.
    const float a00 = r.coverage[i00] * (1 - b.fx) * (1 - b.fy);
    const float a10 = r.coverage[i10] * b.fx * (1 - b.fy);
    const float a01 = r.coverage[i01] * (1 - b.fx) * b.fy;
    const float a11 = r.coverage[i11] * b.fx * b.fy;
    // Coverage stays in bytes because its unit cancels in the division. Halfway between a covered
    // (255) and an uncovered (0) pixel, sum is 127.5 and the result is the covered pixel's colour
    // unmixed. With all four uncovered the result is black.
    const float sum = a00 + a10 + a01 + a11;
    const uint8_t* c = r.colour.data();
    for (int k = 0; k < 3; ++k)
        rgb[k] = sum > 1e-6f ? (a00 * c[3 * i00 + k] + a10 * c[3 * i10 + k] + a01 * c[3 * i01 + k] + a11 * c[3 * i11 + k]) / sum
                             : 0.0f;
}

void reference_gradient(const LayerReference& r, double wx, double wy, float* gx, float* gy) {
    *gx = *gy = 0.0f;
    if (r.width <= 0 || r.height <= 0) return;
    int x, y;
    pixel_under(r, wx, wy, &x, &y);
    // Taken at the nearest reference pixel, not interpolated, then divided by the scale below to
    // give luminance change per window pixel. A position outside the picture uses the closest
    // border pixel.
    sobel(r, x, y, gx, gy);
    *gx /= r.scale;
    *gy /= r.scale;
}

float reference_coverage(const LayerReference& r, double wx, double wy) {
    // Negative positions must be refused before the conversion, which truncates towards zero: wx =
    // -3 at scale 4 would otherwise land in column 0.
    if (r.width <= 0 || r.height <= 0 || wx < 0 || wy < 0) return 0.0f;
    const int x = static_cast<int>(wx / r.scale), y = static_cast<int>(wy / r.scale);
    if (x >= r.width || y >= r.height) return 0.0f;
    // Outside the picture this function answers 0, while the interpolating lookup below repeats
    // the border.
    return r.coverage[static_cast<size_t>(y) * r.width + x] / 255.0f;
}

float reference_coverage_between(const LayerReference& r, double wx, double wy) {
    if (r.width <= 0 || r.height <= 0) return 0.0f;
    const Bilinear b = bilinear_at(r.scale, r.width, r.height, wx, wy);
    // Interpolated between pixel centres, so coverage changes gradually from one block to the next
    // instead of in steps.
    const auto at = [&r](int x, int y) { return r.coverage[static_cast<size_t>(y) * r.width + x] / 255.0f; };
    return (1 - b.fy) * ((1 - b.fx) * at(b.x0, b.y0) + b.fx * at(b.x1, b.y0)) +
           b.fy * ((1 - b.fx) * at(b.x0, b.y1) + b.fx * at(b.x1, b.y1));
}

void add_reference_tensor(LayerReference& r, float sigma) {
    const int w = r.width, h = r.height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Computed once for the whole picture, since each value is read by up to eight neighbouring
    // Sobel sums.
    std::vector<float> luminance(n);
    parallel_for(n, 16384, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const uint8_t* c = r.colour.data() + 3 * i;
            luminance[i] = 0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2];
        }
    });
    std::vector<float> products(3 * n, 0.0f);
    // The 8 undoes the Sobel weights as in sobel(), and the scale converts to window pixels, so
    // magnitudes from references of different scales can be held against the same threshold.
    const float per_window_pixel = 1.0f / (8.0f * r.scale);
    parallel_for(static_cast<size_t>(h), 8, [&](size_t begin, size_t end) {
        for (size_t yy = begin; yy < end; ++yy) {
            const int y = static_cast<int>(yy);
            // The rows above and below, held to the picture.
            const float* below = luminance.data() + static_cast<size_t>(std::max(y - 1, 0)) * w;
            const float* row = luminance.data() + yy * w;
            const float* above = luminance.data() + static_cast<size_t>(std::min(y + 1, h - 1)) * w;
            for (int x = 0; x < w; ++x) {
                // Neighbours are held to the picture here as well, matching luminance_at.
                const int l = std::max(x - 1, 0), rr = std::min(x + 1, w - 1);
                const float sx = (below[rr] + 2 * row[rr] + above[rr]) - (below[l] + 2 * row[l] + above[l]);
                const float sy = (above[l] + 2 * above[x] + above[rr]) - (below[l] + 2 * below[x] + below[rr]);
                const float gx = sx * per_window_pixel, gy = sy * per_window_pixel;
                float* t = products.data() + 3 * (yy * w + x);
                // Products are averaged rather than gradients because opposite sides of a thin
                // line would cancel: 3 and -3 average to 0, but their squares are both 9.
                t[0] = gx * gx;
                t[1] = gx * gy;
                t[2] = gy * gy;
            }
        }
    });
    std::vector<float>().swap(luminance);
    // Whole reference pixels per tensor pixel: sigma 12 asks for scale 8, so a reference of scale
    // 4 gives factor 2 and a tensor scale of 8. The minimum of 1 keeps the tensor from being finer
    // than the reference.
    const int factor = std::max(1, reference_scale(sigma) / r.scale);
    r.tensor_scale = r.scale * factor;
    r.tensor_width = (w + factor - 1) / factor;
    r.tensor_height = (h + factor - 1) / factor;
    if (factor > 1)
        downsample_blocks(products.data(), w, h, 3, factor, r.tensor);
    else
        r.tensor.swap(products);
    // Sigma is in window pixels again, now divided by the tensor's scale. All three products are
    // blurred with the same weights, so they still describe one common direction.
    gaussian_blur(r.tensor, r.tensor_width, r.tensor_height, 3, sigma / r.tensor_scale);
}

float reference_edge_angle(const LayerReference& r, double wx, double wy, float threshold, float* magnitude) {
    if (magnitude) *magnitude = 0.0f;
    // Without a tensor the answer is angle 0 with magnitude 0; callers that need to tell this from
    // a horizontal edge have to look at the magnitude.
    if (r.tensor.empty() || r.tensor_width <= 0 || r.tensor_height <= 0) return 0.0f;
    // Uses the tensor's scale and size, not those of the colours, which differ when factor was
    // above 1.
    const Bilinear b = bilinear_at(r.tensor_scale, r.tensor_width, r.tensor_height, wx, wy);
    float t[3];
    for (int k = 0; k < 3; ++k) {
        const auto at = [&](int x, int y) { return r.tensor[3 * (static_cast<size_t>(y) * r.tensor_width + x) + k]; };
        t[k] = (1 - b.fy) * ((1 - b.fx) * at(b.x0, b.y0) + b.fx * at(b.x1, b.y0)) +
               b.fy * ((1 - b.fx) * at(b.x0, b.y1) + b.fx * at(b.x1, b.y1));
    }
    // The sum of both squares is the mean squared gradient, so this is its root mean square per
    // window pixel. The blur's running sums can round to slightly below 0, which the maximum keeps
    // from the root.
    if (magnitude) *magnitude = std::sqrt(std::max(0.0f, t[0] + t[2]));
    // The doubled angle of the main gradient direction, (gxx - gyy, 2 gxy),
    // plus a weak vertical gradient of magnitude `threshold` (doubled: 180
    // degrees), so that without gradients the edge lies horizontal.
    const double t2 = static_cast<double>(threshold) * threshold;
    // With no gradients and threshold 2, dx is -4 and dy 0: the doubled angle is 180, the gradient
    // 90, the edge 180, folded to 0. With t = (100, 0, 0), dx is 96, the gradient 0 and the edge
    // 90, upright.
    const double dx = (t[0] - t[2]) - t2, dy = 2.0 * t[1];
    double gradient = 0.5 * std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    double edge = gradient + 90.0;
    // An edge has no front or back, so angles 180 apart are the same; 180 itself becomes 0.
    if (edge >= 180.0) edge -= 180.0;
    if (edge < 0.0) edge += 180.0;
    return static_cast<float>(edge);
}
