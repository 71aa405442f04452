// What a mesh's faces say about its sides, on plain arrays.  No GL.
//
// A closed surface shows only its outside (a face seen from inside wins a
// pixel only where it ties with an outer one at the outline), so one lit
// side draws it; an open one (a sheet, a cut-away, a box without its lid)
// shows its back too, which then needs both sides lit.  With both lit, GL
// tells the front of a face by its winding on the screen, so the winding
// has to agree with the normals the file gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/vector3.h"

// True when every edge of the faces is shared by an even number of them
// (two, on a surface without borders), vertices taken by position, so that
// the copies of a vertex at a texture seam count as one, and -0 as 0.  A
// face wound against its neighbours still closes the surface.  Face f has
// corners 4 f .. 4 f + 2 (is_triangle[f] == 1) or 4 f .. 4 f + 3 of
// vertex_indices, each naming one of the vertex_count `vertices`.  Decided by 64-bit edge
// hashes in time linear in the corners: an open surface passes for closed
// only with a chance of about 2^-64.
bool is_closed_surface(const Vector3* vertices, size_t vertex_count, const int32_t* vertex_indices,
                       const uint8_t* is_triangle, size_t face_count);

// True when more faces turn clockwise than counter-clockwise about their
// normals (the normals of their corners summed, against the winding of
// corners 0, 1, 2): a model written with the other winding.  Faces without
// an area or whose normals sum to nothing count for neither.
bool is_wound_clockwise(const Vector3* vertices, const Vector3* normals, const int32_t* vertex_indices,
                        const int32_t* normal_indices, const uint8_t* is_triangle, size_t face_count);
