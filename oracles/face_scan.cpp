/*
 * Picks faces by searching for the largest working weight and lowering it after each pick, and
 * surface triangles by summing areas until the sum passes a position. Both pickers travel as one
 * pair into seed_anchors, which fills the model's anchors.
 */
#include "oracles/face_scan.h"

#include <cassert>
#include <vector>

#include "model/mesh_model.h"
#include "painterly/stroke_seeding.h"
#include "painterly/surface_spread.h"

void pick_faces_scan(const float* weights, int32_t face_count, int32_t count, int32_t* picks) {
    assert(face_count >= 1 || count <= 0);
    std::vector<float> working(weights, weights + face_count);
    for (int32_t k = 0; k < count; ++k) {
        float best = 0.0f;
        int32_t chosen = 0;
        for (int32_t i = 0; i < face_count; ++i) {
            // Strictly greater: of equal weights the lowest index wins, so 2, 5, 5 gives face 1.
            // With no weight above 0, face 0 is picked.
            if (working[i] > best) {
                best = working[i];
                chosen = i;
            }
        }
        picks[k] = chosen;
        working[chosen] = lowered_weight(weights[chosen], working[chosen]);
    }
}

void pick_surface_scan(const float* areas, int32_t triangle_count, int32_t count, int32_t* picks) {
    assert(triangle_count >= 1 || count <= 0);
    const double total = surface_total(areas, triangle_count);
    for (int32_t k = 0; k < count; ++k) {
        const double position = surface_position(k, count, total);
        double sum = 0.0;
        // Stands when rounding keeps the sum from passing the position.
        int32_t chosen = triangle_count - 1;
        for (int32_t t = 0; t < triangle_count; ++t) {
            sum += areas[t];
            // Areas 1, 0, 2 with position 1 give sums 1, 1, 3 and pick triangle 2.
            if (sum > position) {
                chosen = t;
                break;
            }
        }
        picks[k] = chosen;
    }
}

const AnchorPickers scan_anchor_pickers = {pick_faces_scan, pick_surface_scan};

void seed_strokes_by_scan(MeshModel& model, int count) {
    model.anchor_count = seed_anchors(model.vertices, model.vertex_indices, model.is_triangle, model.face_count, count,
                                      scan_anchor_pickers, model.face_weights, model.anchors);
}
