/*
 * Turns a list of triangle areas into evenly spaced picks, and maps a slot back to its three
 * corners. pick_surface_fast totals the areas, gets each anchor's target from surface_position and
 * walks a second running sum up to it. Nothing is shared between calls, but the areas must follow
 * the slot order that surface_triangle_corners decodes.
 */
#include "painterly/surface_spread.h"

#include <cassert>
#include <cmath>
#include <cstddef>

bool surface_triangle_corners(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                              int32_t slot, Vector3& p0, Vector3& p1, Vector3& p2) {
    // Slot 7 is the second half of face 3: its indices start at 12, and corners 0, 2, 3 read
    // entries 12, 14 and 15.
    const size_t face_slot = 4 * (static_cast<size_t>(slot) / 2);
    static const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const int* c = corners[slot % 2];
    Vector3* out[3] = {&p0, &p1, &p2};
    for (int k = 0; k < 3; ++k) {
        const size_t s = face_slot + static_cast<size_t>(c[k]);
        // On a false return, corners before the failing one have already been overwritten.
        if (s >= vertex_indices.size()) return false;
        const int32_t index = vertex_indices[s];
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
        *out[k] = vertices[static_cast<size_t>(index)];
    }
    return true;
}

float triangle_area(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const double ax = double(p1.x) - p0.x, ay = double(p1.y) - p0.y, az = double(p1.z) - p0.z;
    const double bx = double(p2.x) - p0.x, by = double(p2.y) - p0.y, bz = double(p2.z) - p0.z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const float area = static_cast<float>(0.5 * std::sqrt(cx * cx + cy * cy + cz * cz));
    // A single infinite or NaN entry would spoil the total for the whole surface.
    return std::isfinite(area) ? area : 0.0f;
}

double surface_total(const float* areas, int32_t triangle_count) {
    double total = 0.0;
    for (int32_t t = 0; t < triangle_count; ++t) total += areas[t];
    return total;
}

double surface_position(int32_t k, int32_t count, double total) {
    return (static_cast<double>(k) + 0.5) / static_cast<double>(count) * total;
}

void pick_surface_fast(const float* areas, int32_t triangle_count, int32_t count, int32_t* picks) {
    assert(triangle_count >= 1 || count <= 0);
    const double total = surface_total(areas, triangle_count);
    assert(total > 0.0 && std::isfinite(total));
    int32_t t = 0;
    double reached = triangle_count > 0 ? areas[0] : 0.0;
    // The positions grow with k, so the triangle under each is found by
    // walking on from the last one.  Every position lies below the total,
    // which the last running sum equals, so the walk ends inside.
    for (int32_t k = 0; k < count; ++k) {
        // Areas 2, 0, 6 with four anchors give positions 1, 3, 5, 7 and picks 0, 2, 2, 2; the
        // strict test steps over the empty triangle.
        const double position = surface_position(k, count, total);
        while (!(reached > position) && t + 1 < triangle_count) reached += areas[++t];
        picks[k] = t;
    }
}
