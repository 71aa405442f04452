// Anchors spread over a mesh's whole surface by area, for the meshes that
// the highest-averages picks among faces would paint unevenly: more faces
// than strokes (the picks go to the largest faces only) or quads (they
// weigh and sample a quad as the triangle of its corners 0, 1, 2).
//
// The surface is cut into triangles -- a triangle face as it is, a quad as
// its triangles of corners 0, 1, 2 and 0, 2, 3 -- laid end to end in face
// order, each as long as its area.  Anchor k of N goes to the triangle under
// the position (k + 1/2) / N of the whole length: systematic sampling, so a
// triangle gets its area's share of the anchors to within one, and so does
// any run of consecutive faces.  The picks use no random value.  No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"

// The area of a triangle, in double, stored as float; 0 when it is not
// finite.
float triangle_area(const Vector3& p0, const Vector3& p1, const Vector3& p2);

// The surface as the picks see it: two slots per face in face order, slot
// 2 f the area of face f's triangle of corners 0, 1, 2, slot 2 f + 1 that of
// a quad's corners 0, 2, 3 (0 for a triangle face), so that triangle `slot`
// belongs to face slot / 2.  A triangle that is degenerate, not finite or
// names no vertex has area 0 and is never picked.

// The sum of the areas, left to right in double: the picks' own sum.
double surface_total(const float* areas, int32_t triangle_count);

// Where anchor k of count lies along a surface of total area `total`.
double surface_position(int32_t k, int32_t count, double total);

// For each of `count` anchors, the first triangle whose running sum of areas
// (in order, in double) exceeds surface_position(k, count, total), total
// being surface_total: never one of area 0.  `areas` holds triangle_count >=
// 1 entries whose total is above 0 and finite; `picks` count entries.  One
// walk, O(triangle_count + count).
void pick_surface_fast(const float* areas, int32_t triangle_count, int32_t count, int32_t* picks);

// The corners of surface triangle `slot` (slot 2 f + half)
// as seeding uses them: corner 0 of the face, then the ends of the two edges
// that leave it; false when one names no vertex.
bool surface_triangle_corners(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                              int32_t slot, Vector3& p0, Vector3& p1, Vector3& p2);
