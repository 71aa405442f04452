#include "painterly/long_stroke.h"

#include <cmath>

#include "painterly/layer_reference.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// (x, y) made a unit vector; false, unchanged, when it has no length.
bool normalise(double* x, double* y) {
    const double length = std::sqrt(*x * *x + *y * *y);
    if (!(length > 0.0)) return false;
    *x /= length;
    *y /= length;
    return true;
}

double colour_distance(const float a[3], const float b[3]) {
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The unit direction d turned toward `want` by at most max_turn_degrees.
void turn_toward(double* dx, double* dy, double wx, double wy) {
    const double limit = max_turn_degrees * pi / 180.0;
    double turn = std::atan2(*dx * wy - *dy * wx, *dx * wx + *dy * wy);
    if (turn > limit) turn = limit;
    if (turn < -limit) turn = -limit;
    const double c = std::cos(turn), s = std::sin(turn);
    const double x = c * *dx - s * *dy, y = s * *dx + c * *dy;
    *dx = x;
    *dy = y;
}

}  // namespace

namespace {

// Whether a stroke may reach q: on the model, near its colour and where the
// smoothed gradient is strong enough.
bool may_reach(const LayerReference& reference, const WindowPoint& q, const float rgb[3],
               const StrokePathLimits& limits) {
    if (reference_coverage(reference, q.x, q.y) < 0.5f) return false;
    float here[3];
    reference_colour(reference, q.x, q.y, here);
    if (colour_distance(here, rgb) > limits.colour_threshold) return false;
    float magnitude = 0.0f;
    reference_edge_angle(reference, q.x, q.y, limits.gradient_threshold, &magnitude);
    return magnitude >= limits.gradient_threshold;
}

// Bisections that find where, within a step, a stroke must stop.
constexpr int stop_bisections = 6;
// A last piece shorter than this, in pixels, is left off.
constexpr double shortest_piece = 0.25;

}  // namespace

namespace {

// The points a stroke reaches walking from `start` for up to `max_length`
// pixels, its first step along (dx, dy) (a unit vector along the edge).
std::vector<WindowPoint> walk(const LayerReference& reference, WindowPoint start, double dx, double dy,
                              double max_length, const float rgb[3], const StrokePathLimits& limits) {
    std::vector<WindowPoint> points;
    WindowPoint p = start;
    double last_x = dx, last_y = dy;
    // The stroke ends exactly where a limit is met, within its last step, so
    // that its length changes smoothly as the picture does.
    for (double remaining = max_length; remaining > shortest_piece;) {
        if (!points.empty()) {
            const double edge = reference_edge_angle(reference, p.x, p.y, limits.gradient_threshold);
            // Along the edge, on the side that does not turn back.
            dx = std::cos(edge * pi / 180.0);
            dy = std::sin(edge * pi / 180.0);
            if (dx * last_x + dy * last_y < 0) {
                dx = -dx;
                dy = -dy;
            }
            const double c = limits.curvature;
            double bx = c * dx + (1.0 - c) * last_x, by = c * dy + (1.0 - c) * last_y;
            if (!normalise(&bx, &by)) {
                bx = last_x;
                by = last_y;
            }
            dx = last_x;
            dy = last_y;
            turn_toward(&dx, &dy, bx, by);
        }
        const double length = std::min(limits.step, remaining);
        const auto along = [&](double t) { return WindowPoint{p.x + t * length * dx, p.y + t * length * dy}; };
        if (may_reach(reference, along(1.0), rgb, limits)) {
            p = along(1.0);
            points.push_back(p);
            remaining -= length;
            last_x = dx;
            last_y = dy;
            continue;
        }
        double low = 0.0, high = 1.0;
        for (int k = 0; k < stop_bisections; ++k) {
            const double mid = 0.5 * (low + high);
            (may_reach(reference, along(mid), rgb, limits) ? low : high) = mid;
        }
        if (low * length > shortest_piece) points.push_back(along(low));
        break;
    }
    return points;
}

}  // namespace

std::vector<WindowPoint> trace_stroke_path(const LayerReference& reference, WindowPoint start, const float rgb[3],
                                           const StrokePathLimits& limits, double heading) {
    std::vector<WindowPoint> path{start};
    if (!(limits.step > 0.0)) return path;
    const double edge = reference_edge_angle(reference, start.x, start.y, limits.gradient_threshold);
    double dx = std::cos(edge * pi / 180.0), dy = std::sin(edge * pi / 180.0);
    if (dx * std::cos(heading * pi / 180.0) + dy * std::sin(heading * pi / 180.0) < 0) {
        dx = -dx;
        dy = -dy;
    }
    const std::vector<WindowPoint> back = walk(reference, start, -dx, -dy, 0.5 * limits.max_length, rgb, limits);
    const std::vector<WindowPoint> ahead = walk(reference, start, dx, dy, 0.5 * limits.max_length, rgb, limits);
    path.assign(back.rbegin(), back.rend());
    path.push_back(start);
    path.insert(path.end(), ahead.begin(), ahead.end());
    return path;
}

void stroke_strip(const std::vector<WindowPoint>& path, double width, std::vector<StripCorner>& corners) {
    corners.clear();
    const size_t n = path.size();
    if (n < 2) return;
    const double half = 0.5 * width;
    // The path with its ends carried on by half the width.
    std::vector<WindowPoint> q;
    q.reserve(n + 2);
    const auto unit = [](const WindowPoint& a, const WindowPoint& b, double* ux, double* uy) {
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
        *ux = l > 0 ? dx / l : 1.0;
        *uy = l > 0 ? dy / l : 0.0;
    };
    double ux, uy;
    unit(path[0], path[1], &ux, &uy);
    q.push_back({path[0].x - half * ux, path[0].y - half * uy});
    for (const WindowPoint& p : path) q.push_back(p);
    unit(path[n - 2], path[n - 1], &ux, &uy);
    q.push_back({path[n - 1].x + half * ux, path[n - 1].y + half * uy});

    const size_t m = q.size();
    std::vector<double> along(m, 0.0);
    for (size_t j = 1; j < m; ++j) along[j] = along[j - 1] + std::hypot(q[j].x - q[j - 1].x, q[j].y - q[j - 1].y);
    const double total = along[m - 1] > 0 ? along[m - 1] : 1.0;
    // Each point's left normal, from the mean of the directions in and out.
    std::vector<double> nx(m), ny(m);
    for (size_t j = 0; j < m; ++j) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (j > 0) unit(q[j - 1], q[j], &ax, &ay);
        if (j + 1 < m) unit(q[j], q[j + 1], &bx, &by);
        double tx = ax + bx, ty = ay + by;
        if (!normalise(&tx, &ty)) {
            tx = bx;
            ty = by;
        }
        nx[j] = -ty;
        ny[j] = tx;
    }
    for (size_t j = 0; j + 1 < m; ++j) {
        const float s0 = static_cast<float>(along[j] / total), s1 = static_cast<float>(along[j + 1] / total);
        corners.push_back({q[j].x - half * nx[j], q[j].y - half * ny[j], s0, 0.0f});
        corners.push_back({q[j + 1].x - half * nx[j + 1], q[j + 1].y - half * ny[j + 1], s1, 0.0f});
        corners.push_back({q[j + 1].x + half * nx[j + 1], q[j + 1].y + half * ny[j + 1], s1, 1.0f});
        corners.push_back({q[j].x + half * nx[j], q[j].y + half * ny[j], s0, 1.0f});
    }
}

bool convex_quad(const StripCorner q[4]) {
    for (int k = 0; k < 4; ++k) {
        const StripCorner& a = q[k];
        const StripCorner& b = q[(k + 1) % 4];
        const StripCorner& c = q[(k + 2) % 4];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (!(cross > 0.0)) return false;
    }
    return true;
}
