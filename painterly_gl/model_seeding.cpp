// Seeding as an operation of the model record, on its own arrays.
#include "model/mesh_model.h"
#include "painterly/stroke_seeding.h"

float MeshModel::triangle_weight(Vector3 p0, Vector3 p1, Vector3 p2) { return ::triangle_weight(p0, p1, p2); }

void MeshModel::seed_strokes(int count) {
    anchor_count = seed_anchors(vertices, vertex_indices, is_triangle, face_count, count, fast_anchor_pickers,
                                face_weights, anchors);
}
