// A sphere of radius 1 about the origin as the seeding's arrays, made in
// memory by the generator (tools/mesh_generator.h).
#pragma once

#include "seeding_mesh.h"
#include "tools/mesh_generator.h"

inline void make_sphere_mesh(int segments, int stacks, SeedingMesh& m) {
    sphere_arrays(segments, stacks, m.vertices, m.vertex_indices, m.is_triangle);
    m.vertex_count = static_cast<int32_t>(m.vertices.size());
    m.face_count = static_cast<int32_t>(m.is_triangle.size());
}
