// A sphere of radius 1 about the origin as the seeding's arrays, made in
// memory (an OBJ file of 10^6 faces would be 170 MB of text): `stacks`
// bands along y, `segments` gores, quads between the rings and triangles at
// the poles, as the sample generator (tools/mesh_generator.h) lays them.
#pragma once

#include <cmath>

#include "seeding_mesh.h"

inline void make_sphere_mesh(int segments, int stacks, SeedingMesh& m) {
    const double pi = 3.14159265358979323846;
    m.vertices.clear();
    for (int ring = 1; ring < stacks; ++ring) {
        const double lat = -pi / 2 + pi * ring / stacks;
        for (int s = 0; s < segments; ++s) {
            const double lon = 2 * pi * s / segments;
            m.vertices.emplace_back(static_cast<float>(std::cos(lat) * std::cos(lon)),
                                    static_cast<float>(std::sin(lat)),
                                    static_cast<float>(-std::cos(lat) * std::sin(lon)));
        }
    }
    const int32_t south = static_cast<int32_t>(m.vertices.size());
    m.vertices.emplace_back(0.0f, -1.0f, 0.0f);
    m.vertices.emplace_back(0.0f, 1.0f, 0.0f);
    const int32_t north = south + 1;
    m.vertex_count = static_cast<int32_t>(m.vertices.size());
    const auto at = [segments](int ring, int s) { return (ring - 1) * segments + s % segments; };
    m.vertex_indices.clear();
    m.is_triangle.clear();
    for (int s = 0; s < segments; ++s) {
        m.vertex_indices.insert(m.vertex_indices.end(), {south, at(1, s + 1), at(1, s), 0});
        m.is_triangle.push_back(1);
    }
    for (int ring = 1; ring + 1 < stacks; ++ring)
        for (int s = 0; s < segments; ++s) {
            m.vertex_indices.insert(m.vertex_indices.end(),
                                    {at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s)});
            m.is_triangle.push_back(0);
        }
    for (int s = 0; s < segments; ++s) {
        m.vertex_indices.insert(m.vertex_indices.end(), {at(stacks - 1, s), at(stacks - 1, s + 1), north, 0});
        m.is_triangle.push_back(1);
    }
    m.face_count = static_cast<int32_t>(m.is_triangle.size());
}
