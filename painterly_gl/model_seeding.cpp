// Seeding as an operation of the model record, on its own arrays.
#include "painterly_gl/model_seeding.h"

#include <cstring>

#include "model/mesh_model.h"
#include "painterly/layer_seeding.h"
#include "painterly/stroke_seeding.h"

// The leading :: reaches the free function; without it the name would find this member and recurse
// without end.
float MeshModel::triangle_weight(Vector3 p0, Vector3 p1, Vector3 p2) { return ::triangle_weight(p0, p1, p2); }

void MeshModel::seed_strokes(int count) {
    // The count kept is the one seed_anchors returns, not the one asked for.
    anchor_count = seed_anchors(vertices, vertex_indices, is_triangle, face_count, count, fast_anchor_pickers,
                                face_weights, anchors);
}

namespace {

std::vector<uint64_t> seeding_key(uint64_t generation, const LayerSeeding& s) {
    uint32_t size_bits = 0;
    // Taken as bits, the size compares exactly, and even a NaN equals itself instead of forcing a
    // new placing each frame.
    std::memcpy(&size_bits, &s.layer_size, sizeof size_bits);
    return {generation, static_cast<uint64_t>(static_cast<uint32_t>(s.coarse_count)), static_cast<uint64_t>(s.layers),
            size_bits, s.spread_by_area ? 1u : 0u, s.seed};
}

}  // namespace

LayerSeeding layer_seeding_of(const StyleSettings& style) {
    LayerSeeding s;
    s.coarse_count = style.strokes;
    // Clamped before the key is made, so 0 and 1 layers share one key and switching between them
    // places nothing again.
    s.layers = style.layers < 1 ? 1 : style.layers;
    s.layer_size = style.layer_size;
    s.spread_by_area = style.spread_by_area;
    s.seed = static_cast<uint32_t>(style.seed);
    return s;
}

bool place_layer_anchors(MeshModel& model, const StyleSettings& style) {
    const LayerSeeding seeding = layer_seeding_of(style);
    const std::vector<uint64_t> key = seeding_key(model.generation, seeding);
    if (key == model.layer_anchor_key) return false;
    seed_layer_anchors(model.vertices, model.vertex_indices, model.is_triangle, model.face_count, seeding,
                       model.layer_anchors, model.layer_normals);
    // Stored only after the anchors are placed, so a matching key means the arrays were filled for
    // it.
    model.layer_anchor_key = key;
    return true;
}
