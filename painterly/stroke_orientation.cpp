// Stroke orientation from tables shared by the strokes of a frame: the
// arctangents and weights come from the field, and a window jumps from edge
// pixel to edge pixel.  The terms are those of the per-stroke window
// (oracles/window_orientation.h), added in the same row-major order, which
// is what makes the float results identical.
#include "painterly/stroke_orientation.h"

#include <cassert>
#include <cstddef>
#include <algorithm>
#include <cmath>

#include "base/parallel_for.h"
#include "painterly/frame_images.h"

// The squares, their sum, the root and the weight are each rounded to float.
float window_weight(int dx, int dy) {
    const float dx2 = static_cast<float>(dx * dx);
    const float dy2 = static_cast<float>(dy * dy);
    const float sum = dx2 + dy2;
    const float root = std::sqrt(sum);
    return static_cast<float>(std::exp(-static_cast<double>(root)));
}

float gradient_angle(float gx, float gy) {
    return static_cast<float>(std::atan2(static_cast<double>(gy), static_cast<double>(gx)));
}

// The degrees use 3.14159, not pi, so every angle comes out slightly large;
// the term is formed in double and only the running sums are rounded.
void add_angle_term(float& angle_sum, float& weight_sum, float angle, float weight) {
    const double term = static_cast<double>(angle) * weight * 180.0 / 3.14159;
    angle_sum = static_cast<float>(angle_sum + term);
    weight_sum = weight_sum + weight;
}

float mean_angle_plus_90(float angle_sum, float weight_sum) {
    const double mean = weight_sum > 0.0f ? static_cast<double>(angle_sum) / weight_sum : 0.0;
    return static_cast<float>(mean + 90.0);
}

int orientation_radius(int width) {
    if (width <= 0) return 0;
    return static_cast<int>(std::ceil(static_cast<double>(width) / 25.0));
}

void build_orientation_field(const FrameImages& images, OrientationField& field) {
    const int w = images.width;
    const int h = images.height;
    const int r = orientation_radius(w);
    field.width = w;
    field.height = h;
    field.radius = r;

    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The edge field must be built: build_edge_field first.
    assert(w >= 0 && h >= 0 && images.edge_mask.size() == n && images.gradient_x.size() == n &&
           images.gradient_y.size() == n);
    field.edge_angle.assign(n, 0.0f);
    const uint8_t* mask = images.edge_mask.data();
    float* angles = field.edge_angle.data();
    const float* gx = images.gradient_x.data();
    const float* gy = images.gradient_y.data();
    parallel_for(n, 16384, [mask, angles, gx, gy](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            if (mask[i] != 0) angles[i] = gradient_angle(gx[i], gy[i]);
    });

    const int side = 2 * r;
    field.offset_weight.assign(static_cast<size_t>(side) * side, 0.0f);
    for (int dy = -r; dy < r; ++dy)
        for (int dx = -r; dx < r; ++dx) field.offset_weight[(dy + r) * side + (dx + r)] = window_weight(dx, dy);

    field.next_edge.resize(static_cast<size_t>(w + 1) * h);
    int32_t* next_edge = field.next_edge.data();
    parallel_for(static_cast<size_t>(h), 16384 / (w + 1) + 1, [next_edge, mask, w](size_t begin, size_t end) {
        for (size_t y = begin; y < end; ++y) {
            int32_t* next = next_edge + y * static_cast<size_t>(w + 1);
            const uint8_t* row = mask + y * static_cast<size_t>(w);
            next[w] = w;
            for (int x = w - 1; x >= 0; --x) next[x] = row[x] != 0 ? x : next[x + 1];
        }
    });
}

namespace {

// Visits the edge pixels of the window around (x, y) in row-major order.
template <typename Visit>
void for_window_edges(const OrientationField& field, int x, int y, Visit visit) {
    const int w = field.width;
    const int r = field.radius;
    const int side = 2 * r;
    const int v_begin = std::max(y - r, 0);
    const int v_end = std::min(y + r, field.height);
    const int u_begin = std::min(std::max(x - r, 0), w);
    const int u_end = std::min(x + r, w);
    for (int v = v_begin; v < v_end; ++v) {
        const int32_t* next = field.next_edge.data() + static_cast<size_t>(v) * (w + 1);
        const float* angles = field.edge_angle.data() + static_cast<size_t>(v) * w;
        const float* weights = field.offset_weight.data() + static_cast<size_t>(v - y + r) * side;
        for (int u = next[u_begin]; u < u_end; u = next[u + 1]) visit(angles[u], weights[u - x + r]);
    }
}

}  // namespace

float stroke_angle_fast(const OrientationField& field, int x, int y) {
    // Beyond that, x + r or y + r could overflow.
    assert(x > -(1 << 30) && x < (1 << 30) && y > -(1 << 30) && y < (1 << 30));
    float angle_sum = 0.0f;
    float weight_sum = 0.0f;
    for_window_edges(field, x, y, [&](float angle, float weight) { add_angle_term(angle_sum, weight_sum, angle, weight); });
    return mean_angle_plus_90(angle_sum, weight_sum);
}

void stroke_angles_fast(const OrientationField& field, const int32_t* x, const int32_t* y, size_t count,
                        float* angles) {
    // The field is only read, so the strokes are shared out among threads.
    parallel_for(count, 2048, [&field, x, y, angles](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) angles[k] = stroke_angle_fast(field, x[k], y[k]);
    });
}
