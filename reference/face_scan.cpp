/*
 * Picks faces by scanning for the greatest working weight and lowering the chosen face's weight
 * before the next scan; seed_strokes_by_scan hands this picker to seed_anchors.
 */
#include "reference/face_scan.h"

#include <cassert>
#include <vector>

#include "model/mesh_model.h"
#include "painterly/stroke_seeding.h"

void pick_faces_scan(const float* weights, int32_t face_count, int32_t count, int32_t* picks) {
    assert(face_count >= 1 || count <= 0);
    std::vector<float> working(weights, weights + face_count);
    for (int32_t k = 0; k < count; ++k) {
        float best = 0.0f;
        int32_t chosen = 0;
        for (int32_t i = 0; i < face_count; ++i) {
            // Strictly greater, so the lowest index wins a tie, and face 0 is picked when no
            // weight is above 0.
            if (working[i] > best) {
                best = working[i];
                chosen = i;
            }
        }
        picks[k] = chosen;
        working[chosen] = lowered_weight(weights[chosen], working[chosen]);
    }
}

void seed_strokes_by_scan(MeshModel& model, int count) {
    model.anchor_count = seed_anchors(model.vertices, model.vertex_indices, model.face_count, count, pick_faces_scan,
                                      model.face_weights, model.anchors);
}
