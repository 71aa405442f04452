// Sphere meshes written as Wavefront OBJ text, for the sample beach ball and
// for large test meshes.  Quads on the bands, triangle fans at the poles,
// every corner with position, texture coordinate and normal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/vector3.h"

// OBJ text of a sphere of radius 1 about the origin cut into `segments`
// gores (>= 3) and `stacks` bands (>= 2): 2 * segments triangles and
// segments * (stacks - 2) quads.  u runs 0..1 round the equator, v 0..1 from
// the south pole to the north.  mtl_name non-empty adds an "mtllib" line.
std::string sphere_obj(int segments, int stacks, const std::string& mtl_name);

// Writes a sphere of about `faces` faces (at least 6) to path; false when the
// file cannot be written.
bool write_sphere_obj(const std::string& path, long faces);

// The same sphere as arrays in the model record's layout, made in memory (a
// file of 10^6 faces is 170 MB of text): positions (which are also the unit
// normals), 4 vertex slots per face (slot 3 unused on a triangle) and the
// triangle flags.  Each ring has `segments` vertices (no doubled seam), each
// pole one.
void sphere_arrays(int segments, int stacks, std::vector<Vector3>& positions, std::vector<int32_t>& vertex_indices,
                   std::vector<uint8_t>& is_triangle);
