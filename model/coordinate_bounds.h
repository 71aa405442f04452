// The bounds of a mesh's coordinates, on plain arrays.  No GL.
#pragma once

#include <cstddef>

#include "math/vector3.h"

// Folds x, y and z of each of the count vertices, in order, into min_coord
// (taken when it is greater than the coordinate) and max_coord (when less),
// which start where they are.  Coordinates that are not finite are passed
// over.
void fold_coordinate_bounds(const Vector3* vertices, size_t count, float& min_coord, float& max_coord);

// Where a model stands: the box of its coordinates axis by axis, the centre
// of that box (the point it turns about), the radius of the box's bounding
// sphere about that centre, which holds the whole box, and so every vertex,
// at any rotation, and the box's largest side, the model's size wherever it
// lies.
struct ModelBox {
    Vector3 box_min;  // smallest finite x, y, z; 0 on an axis with none
    Vector3 box_max;  // largest finite x, y, z; 0 on an axis with none
    Vector3 centre;   // (box_min + box_max) / 2, per axis
    float radius = 0.0f;  // half the box's diagonal, rounded up
    // The largest of box_max - box_min over the three axes, each difference
    // rounded to a 32-bit float (at most the largest finite float): for a box
    // that holds the origin with its lowest and highest coordinate on one
    // axis, exactly the range of all coordinates counted from the origin.
    float largest_side = 0.0f;
};

// The box of the count vertices; coordinates that are not finite are
// passed over.
ModelBox model_box(const Vector3* vertices, size_t count);
