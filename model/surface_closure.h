// Whether a mesh is a closed surface, on plain arrays.  No GL.
//
// A closed surface, consistently wound, shows only the side its faces' winding
// makes the front (a back face wins a pixel only where it ties with a front
// face at the outline), so one lit side draws it; an open one (a sheet, a
// cut-away, a box without its lid) shows its back too, which then needs
// both sides lit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/vector3.h"

// True when every edge of the faces, vertices taken by position (so that
// the copies of a vertex at a texture seam count as one, and -0 as 0), is
// run as often in one direction as in the other: the edges of a closed,
// consistently wound surface, each shared by a face on either side.  False
// for a border edge (used by one face), or faces wound against their
// neighbours.  Face f has corners 4 f .. 4 f + 2 (a triangle, is_triangle[f]
// == 1) or 4 f .. 4 f + 3 of vertex_indices, each naming one of `vertices`.
// Decided by sums of 64-bit edge hashes, in time linear in the corners: an
// open surface could pass for closed only with a chance of about 2^-64.
bool is_closed_surface(const Vector3* vertices, const int32_t* vertex_indices, const uint8_t* is_triangle,
                       size_t face_count);
