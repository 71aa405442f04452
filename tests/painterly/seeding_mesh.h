// The fields of the model record that seeding reads and writes, with
// seed_anchors run on them as MeshModel::seed_strokes runs it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "math/vector3.h"
#include "painterly/stroke_seeding.h"

struct SeedingMesh {
    std::vector<Vector3> vertices;
    std::vector<int32_t> vertex_indices;  // 4 slots per face
    std::vector<uint8_t> is_triangle;
    int32_t vertex_count = 0;
    int32_t face_count = 0;
    std::vector<float> face_weights;
    std::vector<Vector3> anchors;
    int32_t anchor_count = 0;

    void seed_strokes(int count, const AnchorPickers& pickers = fast_anchor_pickers) {
        anchor_count = seed_anchors(vertices, vertex_indices, is_triangle, face_count, count, pickers, face_weights,
                                    anchors);
    }
};

// A mesh of triangles (slot 3 unused) over the given vertices.
inline void set_mesh(SeedingMesh& m, std::vector<Vector3> vertices, std::vector<int32_t> corners) {
    m.vertices = std::move(vertices);
    m.vertex_count = static_cast<int32_t>(m.vertices.size());
    m.face_count = static_cast<int32_t>(corners.size() / 3);
    m.vertex_indices.assign(4 * static_cast<size_t>(m.face_count), 0);
    m.is_triangle.assign(static_cast<size_t>(m.face_count), 1);
    for (int32_t f = 0; f < m.face_count; ++f)
        for (int k = 0; k < 3; ++k) m.vertex_indices[4 * f + k] = corners[3 * f + k];
}
