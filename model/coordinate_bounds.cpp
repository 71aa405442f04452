#include "model/coordinate_bounds.h"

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
