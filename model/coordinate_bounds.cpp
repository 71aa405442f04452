#include "model/coordinate_bounds.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

void fold_coordinate_bounds(const Vector3* vertices, size_t count, float& min_coord, float& max_coord) {
    for (size_t i = 0; i < count; ++i) {
        const Vector3& v = vertices[i];
        for (float c : {v.x, v.y, v.z}) {
            // An infinite coordinate would make the extent, and with it the
            // view distance and every stroke size, infinite.
            if (!std::isfinite(c)) continue;
            if (min_coord > c) min_coord = c;
            if (max_coord < c) max_coord = c;
        }
    }
}

namespace {

// One axis: lo and hi over the finite values, both 0 when there is none.
void axis_bounds(const Vector3* vertices, size_t count, float Vector3::*axis, float& lo, float& hi) {
    bool seen = false;
    lo = hi = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float c = vertices[i].*axis;
        if (!std::isfinite(c)) continue;
        if (!seen || c < lo) lo = c;
        if (!seen || c > hi) hi = c;
        seen = true;
    }
}

// Halfway between lo and hi without overflowing where both are large;
// exactly 0 for a box symmetric about the origin.
float midpoint(float lo, float hi) {
    return static_cast<float>((static_cast<double>(lo) + static_cast<double>(hi)) / 2.0);
}

}  // namespace

ModelBox model_box(const Vector3* vertices, size_t count) {
    ModelBox box;
    axis_bounds(vertices, count, &Vector3::x, box.box_min.x, box.box_max.x);
    axis_bounds(vertices, count, &Vector3::y, box.box_min.y, box.box_max.y);
    axis_bounds(vertices, count, &Vector3::z, box.box_min.z, box.box_max.z);
    box.centre.set(midpoint(box.box_min.x, box.box_max.x), midpoint(box.box_min.y, box.box_max.y),
                   midpoint(box.box_min.z, box.box_max.z));
    // Half the diagonal, from the rounded centre to the farther corner on
    // each axis, so that the sphere holds the whole box.
    double squares = 0.0;
    const float Vector3::*axes[3] = {&Vector3::x, &Vector3::y, &Vector3::z};
    for (const auto axis : axes) {
        const double c = box.centre.*axis;
        const double reach = std::fmax(c - box.box_min.*axis, box.box_max.*axis - c);
        squares += reach * reach;
    }
    const double half_diagonal = std::sqrt(squares);
    // Rounded up, so that the sphere still holds the corners.
    float radius = static_cast<float>(half_diagonal);
    if (static_cast<double>(radius) < half_diagonal) radius = std::nextafter(radius, INFINITY);
    box.radius = radius;
    for (const auto axis : axes) {
        const float side = std::fmin(box.box_max.*axis - box.box_min.*axis, FLT_MAX);
        if (side > box.largest_side) box.largest_side = side;
    }
    return box;
}
