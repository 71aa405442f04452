#include "model/polygon_triangulation.h"

#include <cmath>

namespace {

struct Point {
    double u, v;
};

// Twice the signed area of a, b, c: above 0 when they turn left.
double turn(const Point& a, const Point& b, const Point& c) {
    return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u);
}

// p on the triangle a, b, c (turning left), its edges included.
bool on_triangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    return turn(a, b, p) >= 0.0 && turn(b, c, p) >= 0.0 && turn(c, a, p) >= 0.0;
}

bool same_point(const Point& a, const Point& b) { return a.u == b.u && a.v == b.v; }

void write_fan(size_t count, std::vector<int32_t>& triangles) {
    triangles.clear();
    for (size_t k = 1; k + 1 < count; ++k) {
        triangles.push_back(0);
        triangles.push_back(static_cast<int32_t>(k));
        triangles.push_back(static_cast<int32_t>(k + 1));
    }
}

// The corners projected on the plane that the Newell normal is most nearly
// perpendicular to, mirrored when needed so that the polygon turns left;
// false when it has no area to speak of or a position is not finite.
bool flatten(const Vector3* positions, size_t count, std::vector<Point>& points) {
    double n[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < count; ++i) {
        const Vector3& a = positions[i];
        const Vector3& b = positions[(i + 1) % count];
        n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) return false;
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[k]) > std::fabs(n[axis])) axis = k;
    if (n[axis] == 0.0) return false;
    // The two other axes in cyclic order: the polygon turns left in them
    // when the normal's component along `axis` is positive.
    const int first = (axis + 1) % 3, second = (axis + 2) % 3;
    const double mirror = n[axis] > 0.0 ? 1.0 : -1.0;
    points.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float c[3] = {positions[i].x, positions[i].y, positions[i].z};
        points[i] = {mirror * c[first], c[second]};
    }
    return true;
}

bool convex(const std::vector<Point>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) < 0.0) return false;
    return true;
}

// Ear clipping on the ring of points; false when no ear can be found (the
// polygon crosses itself) or the work runs past its bound.
bool clip_ears(const std::vector<Point>& p, std::vector<int32_t>& triangles) {
    const size_t n = p.size();
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // Reflex corners (turning right, or straight) are the only ones that
    // can lie inside an ear of a simple polygon.
    std::vector<char> reflex(n);
    const auto update = [&](size_t i) { reflex[i] = turn(p[prev[i]], p[i], p[next[i]]) <= 0.0; };
    for (size_t i = 0; i < n; ++i) update(i);
    size_t work = 0;
    const auto is_ear = [&](size_t i) {
        if (reflex[i]) return false;
        const Point& a = p[prev[i]];
        const Point& b = p[i];
        const Point& c = p[next[i]];
        for (size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
            ++work;
            if (!reflex[j]) continue;
            // A corner at the same place as one of the ear's (a polygon
            // touching itself there) does not close the ear.
            if (same_point(p[j], a) || same_point(p[j], b) || same_point(p[j], c)) continue;
            if (on_triangle(p[j], a, b, c)) return false;
        }
        return true;
    };

    triangles.clear();
    size_t left = n, i = 0, tried = 0;
    while (left > 3) {
        if (work > max_ear_clipping_tests) return false;
        if (!is_ear(i)) {
            i = next[i];
            if (++tried > left) return false;
            continue;
        }
        triangles.push_back(static_cast<int32_t>(prev[i]));
        triangles.push_back(static_cast<int32_t>(i));
        triangles.push_back(static_cast<int32_t>(next[i]));
        const size_t before = prev[i], after = next[i];
        next[before] = after;
        prev[after] = before;
        --left;
        update(before);
        update(after);
        i = after;
        tried = 0;
    }
    triangles.push_back(static_cast<int32_t>(prev[i]));
    triangles.push_back(static_cast<int32_t>(i));
    triangles.push_back(static_cast<int32_t>(next[i]));
    return true;
}

}  // namespace

bool triangulate_polygon(const Vector3* positions, size_t count, std::vector<int32_t>& triangles) {
    std::vector<Point> points;
    if (count > 3 && flatten(positions, count, points) && !convex(points) && clip_ears(points, triangles))
        return false;
    write_fan(count, triangles);
    return true;
}
