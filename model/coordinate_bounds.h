// The scalar bounds of a mesh's coordinates, on plain arrays.  No GL.
#pragma once

#include <cstddef>

#include "math/vector3.h"

// Folds x, y and z of each of the count vertices, in order, into min_coord
// (taken when it is greater than the coordinate) and max_coord (when less),
// which start where they are.  Coordinates that are not finite are passed
// over.
void fold_coordinate_bounds(const Vector3* vertices, size_t count, float& min_coord, float& max_coord);
