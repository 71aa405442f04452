/*
 * Sizes each stroke layer, then fills its anchors and triangle normals in step. For every layer
 * the count comes first, the normals are zeroed to that length, and place_anchors calls back with
 * an index and a triangle, from which the callback stores the normal and returns the point. Random
 * values depend only on seed, layer and index, so no generator state passes between layers.
 */
#include "painterly/layer_seeding.h"

#include <algorithm>
#include <cmath>

#include "painterly/steady_random.h"
#include "painterly/stroke_seeding.h"

int32_t layer_anchor_count(int coarse_count, float layer_size, int layer) {
    // With layer_size 0.5, layer 2 gets 0.5^-4 = 16 times the coarse count: 1000 becomes 16000.
    const double scale = layer > 0 ? std::pow(static_cast<double>(layer_size), -2.0 * layer) : 1.0;
    const double count = std::round(static_cast<double>(coarse_count) * scale);
    // Also catches a NaN or infinite count.
    if (!(count >= 1.0)) return 1;
    // The cap is applied while still a double, since converting a value beyond int32_t's range
    // would be undefined.
    return static_cast<int32_t>(std::min(count, static_cast<double>(max_layer_anchors)));
}

namespace {

Vector3 unit_normal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const double ax = double(p1.x) - p0.x, ay = double(p1.y) - p0.y, az = double(p1.z) - p0.z;
    const double bx = double(p2.x) - p0.x, by = double(p2.y) - p0.y, bz = double(p2.z) - p0.z;
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The negated test also rejects NaN, so bad corners give a zero normal instead of a division
    // by zero.
    if (!(length > 0.0) || !std::isfinite(length)) return Vector3();
    return Vector3(static_cast<float>(nx / length), static_cast<float>(ny / length), static_cast<float>(nz / length));
}

}  // namespace

// Floats compare exactly; a NaN layer_size makes a seeding unequal even to itself.
bool operator==(const LayerSeeding& a, const LayerSeeding& b) {
    return a.coarse_count == b.coarse_count && a.layers == b.layers && a.layer_size == b.layer_size &&
           a.spread_by_area == b.spread_by_area && a.seed == b.seed;
}

void seed_layer_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                        const std::vector<uint8_t>& is_triangle, int32_t face_count, const LayerSeeding& seeding,
                        std::vector<std::vector<Vector3>>& anchors, std::vector<std::vector<Vector3>>& normals) {
    const int layers = std::max(seeding.layers, 1);
    anchors.resize(static_cast<size_t>(layers));
    normals.resize(static_cast<size_t>(layers));
    std::vector<float> face_weights;
    for (int layer = 0; layer < layers; ++layer) {
        const uint32_t seed = seeding.seed;
        const uint32_t l = static_cast<uint32_t>(layer);
        const int32_t count = layer_anchor_count(seeding.coarse_count, seeding.layer_size, layer);
        std::vector<Vector3>& layer_normals = normals[static_cast<size_t>(layer)];
        layer_normals.assign(static_cast<size_t>(count), Vector3());
        // A point of the triangle from two uniform fractions, folded back
        // into it when their sum passes 1, so no value is drawn twice.
        const AnchorPlacer place = [seed, l, &layer_normals](int32_t k, const Vector3& p0, const Vector3& p1,
                                                             const Vector3& p2) {
            // Stored by k, the anchor's own index, so normals do not depend on the order of the
            // calls.
            if (static_cast<size_t>(k) < layer_normals.size()) layer_normals[static_cast<size_t>(k)] = unit_normal(p0, p1, p2);
            float u = steady_unit(seed, l, static_cast<uint32_t>(k), SteadyValue::point_u);
            float v = steady_unit(seed, l, static_cast<uint32_t>(k), SteadyValue::point_v);
            // For example, (0.75, 0.5) sums to 1.25 and becomes (0.25, 0.5).
            if (u + v > 1.0f) {
                u = 1.0f - u;
                v = 1.0f - v;
            }
            return triangle_point(p0, p1, p2, u, v);
        };
        const int32_t placed = place_anchors(vertices, vertex_indices, is_triangle, face_count, count,
                                             seeding.spread_by_area, fast_anchor_pickers, place, face_weights,
                                             anchors[static_cast<size_t>(layer)]);
        // Drops the unused tail when fewer anchors were placed than asked for, such as on a mesh
        // without faces.
        layer_normals.resize(static_cast<size_t>(placed));
    }
}
