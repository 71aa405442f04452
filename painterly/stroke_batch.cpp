/*
 * Carries the strokes of a frame from depth order to eye-space vertices. in_view_strokes drops the
 * anchors that miss the picture, and plan_strokes adds the rand values serially, because their
 * sequence must follow the drawing order. planned_stroke_angles then gives an angle per planned
 * stroke, and build_stroke_batch computes the vertices among threads. The planned list, the angles
 * and the batch share one index: stroke k owns angles[k] and vertices 4k to 4k + 3.
 */
#include "painterly/stroke_batch.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "base/parallel_for.h"
#include "painterly/stroke_orientation.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Row-major 3x3 of glRotate(degrees) about a unit axis.
void axis_rotation(double degrees, int axis, double out[9]) {
    const double c = std::cos(degrees * pi / 180.0);
    const double s = std::sin(degrees * pi / 180.0);
    for (int k = 0; k < 9; ++k) out[k] = 0.0;
    // Taking the other two axes cyclically keeps the sign of the turn right for all three: axis 2
    // turns x towards y, axis 0 y towards z, and axis 1 z towards x.
    const int a = (axis + 1) % 3;  // the plane turned: a -> b
    const int b = (axis + 2) % 3;
    out[axis * 3 + axis] = 1.0;
    out[a * 3 + a] = c;
    out[a * 3 + b] = -s;
    out[b * 3 + a] = s;
    out[b * 3 + b] = c;
}

void multiply(const double lhs[9], const double rhs[9], double out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = lhs[r * 3] * rhs[c] + lhs[r * 3 + 1] * rhs[3 + c] + lhs[r * 3 + 2] * rhs[6 + c];
}

}  // namespace

void make_stroke_frame_transform(const double modelview[16], float angle_x, float angle_y, float angle_z,
                                 StrokeFrameTransform& transform) {
    // Its last row must be 0 0 0 1: eye coordinates are taken without a divide.
    assert(modelview[3] == 0.0 && modelview[7] == 0.0 && modelview[11] == 0.0 && modelview[15] == 1.0);
    for (int k = 0; k < 16; ++k) transform.modelview[k] = modelview[k];
    double product[9];
    // Transposes while copying: GL stores columns one after another, so row r, column c is at c *
    // 4 + r. The translation in elements 12 to 14 is left out, since it enters through the
    // anchor's eye position.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) product[r * 3 + c] = modelview[c * 4 + r];
    double rotation[9], next[9];
    // The order matters because each inverse is multiplied on the right. A modelview of Rx Ry Rz
    // must first meet Rz(-angle_z), then Ry(-angle_y), then Rx(-angle_x), so that the innermost
    // pair cancels each time and strokes end up facing the viewer.
    const float angles[3] = {angle_z, angle_y, angle_x};
    const int axes[3] = {2, 1, 0};
    for (int k = 0; k < 3; ++k) {
        axis_rotation(-static_cast<double>(angles[k]), axes[k], rotation);
        // The result goes to a separate array because multiply still reads its left operand while
        // writing; product as the output would corrupt later elements.
        multiply(product, rotation, next);
        for (int e = 0; e < 9; ++e) product[e] = next[e];
    }
    for (int e = 0; e < 9; ++e) transform.linear[e] = product[e];
}

void write_stroke_vertices(const StrokeFrameTransform& transform, const Vector3& anchor,
                           const StrokeAttributes& stroke, float angle, StrokeVertex out[4]) {
    const double* m = transform.modelview;
    const double ax = anchor.x, ay = anchor.y, az = anchor.z;
    // The anchor takes the full modelview, including translation, whereas the corner offsets below
    // take only the linear part. Growth therefore enlarges the stroke about its anchor without
    // moving the anchor.
    const double eye[3] = {m[0] * ax + m[4] * ay + m[8] * az + m[12], m[1] * ax + m[5] * ay + m[9] * az + m[13],
                           m[2] * ax + m[6] * ay + m[10] * az + m[14]};
    const double c = std::cos(angle * pi / 180.0);
    const double s = std::sin(angle * pi / 180.0);
    const double scale = stroke.growth_scale;
    const double* l = transform.linear;

    float corner_x[4], corner_y[4];
    stroke_corners(stroke, corner_x, corner_y);
    for (int k = 0; k < 4; ++k) {
        // Turn, then grow; z stays 0 in the stroke's plane.
        const double px = scale * (c * corner_x[k] - s * corner_y[k]);
        const double py = scale * (s * corner_x[k] + c * corner_y[k]);
        StrokeVertex v;
        v.s = stroke_tex_s[k];
        v.t = stroke_tex_t[k];
        v.r = stroke.red;
        v.g = stroke.green;
        v.b = stroke.blue;
        v.a = 1.0f;
        // The third column of l is skipped since the corner's z is 0.
        v.x = static_cast<float>(eye[0] + l[0] * px + l[1] * py);
        v.y = static_cast<float>(eye[1] + l[3] * px + l[4] * py);
        v.z = static_cast<float>(eye[2] + l[6] * px + l[7] * py);
        out[k] = v;
    }
}

void build_stroke_batch(const FrameImages& images, const StrokeControls& controls, float extent,
                        const std::vector<Vector3>& anchors, const StrokeFrameTransform& transform,
                        const std::vector<PlannedStroke>& planned, const float* angles,
                        std::vector<StrokeVertex>& batch) {
    // Sized before the threads start, so that each run writes into its own slots and the vector
    // never reallocates under them. Stroke 3 fills vertices 12 to 15 whichever thread takes it,
    // which keeps the drawing order.
    batch.resize(4 * planned.size());
    StrokeVertex* out = batch.data();
    parallel_for(planned.size(), 1024, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const PlannedStroke& p = planned[k];
            assert(p.anchor >= 0 && static_cast<size_t>(p.anchor) < anchors.size());
            const StrokeAttributes s =
                stroke_attributes_from(images, p.px, p.py, controls, extent, p.random_x, p.random_y);
            write_stroke_vertices(transform, anchors[static_cast<size_t>(p.anchor)], s, angles[k], out + 4 * k);
        }
    });
}

std::vector<PlannedStroke> in_view_strokes(const StrokeOrder& order, int width, int height) {
    std::vector<PlannedStroke> strokes;
    strokes.reserve(order.stroke_order.size());
    assert(order.window_x.size() == order.window_y.size());
    for (const int32_t anchor : order.stroke_order) {
        assert(anchor >= 0 && static_cast<size_t>(anchor) < order.window_x.size());
        PlannedStroke p;
        // A skipped anchor leaves no gap in the list, so from here on a stroke's index differs
        // from its position in the order.
        if (!stroke_pixel(order.window_x[anchor], order.window_y[anchor], width, height, &p.px, &p.py)) continue;
        p.anchor = anchor;
        strokes.push_back(p);
    }
    return strokes;
}

std::vector<PlannedStroke> plan_strokes(const StrokeOrder& order, const FrameImages& images, bool draw_random) {
    std::vector<PlannedStroke> planned = in_view_strokes(order, images.width, images.height);
    for (PlannedStroke& p : planned) {
        // Two statements: the order of the two rand calls is part of the result.
        if (draw_random) {
            p.random_x = std::rand();
            p.random_y = std::rand();
        }
    }
    return planned;
}

int64_t frame_rand_draws(const StrokeOrder& order, int width, int height) {
    // Counts by running the same filter as plan_strokes, so the two cannot disagree; 10 strokes in
    // view mean 20 draws.
    return 2 * static_cast<int64_t>(in_view_strokes(order, width, height).size());
}

std::vector<float> planned_stroke_angles(const OrientationField* field, const std::vector<PlannedStroke>& planned) {
    std::vector<float> angles(planned.size(), 0.0f);
    // Without a field the zeros from the constructor stand, and strokes keep their unturned
    // squares.
    if (!field) return angles;
    std::vector<int32_t> xs(planned.size()), ys(planned.size());
    for (size_t k = 0; k < planned.size(); ++k) {
        xs[k] = planned[k].px;
        ys[k] = planned[k].py;
    }
    stroke_angles_fast(*field, xs.data(), ys.data(), planned.size(), angles.data());
    return angles;
}
