// Seeding as an operation of the model record: the core's seeding run on
// the record's own arrays, and the full-scan seeding giving the same anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "model/mesh_model.h"
#include "painterly/stroke_seeding.h"
#include "oracles/face_scan.h"
#include "tests/painterly/float_bits.h"

namespace {

constexpr double pi = 3.14159265358979323846;

bool same_bits(const Vector3& a, const Vector3& b) {
    return float_bits(a.x) == float_bits(b.x) && float_bits(a.y) == float_bits(b.y) &&
           float_bits(a.z) == float_bits(b.z);
}

TEST(ModelSeeding, TriangleWeightOfTheRecordIsTheCores) {
    EXPECT_FLOAT_EQ(MeshModel::triangle_weight(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)),
                    static_cast<float>(pi / 4));
    EXPECT_TRUE(std::isnan(MeshModel::triangle_weight(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(0, 1, 0))));
}

// Random meshes of triangles and quads: the record's fields after seeding
// are the core's on its arrays, and the full scan places the same anchors
// from the same random state.
TEST(ModelSeeding, SeedsTheRecordsOwnArraysLikeTheCoreAndTheScan) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 20; ++trial) {
        MeshModel m;
        const int vertex_count = 3 + static_cast<int>(random() % 20);
        for (int i = 0; i < vertex_count; ++i)
            m.vertices.emplace_back(static_cast<float>(random() % 5), static_cast<float>(random() % 5),
                                    static_cast<float>(random() % 3));
        m.vertex_count = vertex_count;
        m.face_count = 1 + static_cast<int>(random() % 50);
        for (int f = 0; f < m.face_count; ++f) {
            for (int k = 0; k < 4; ++k) m.vertex_indices.push_back(static_cast<int32_t>(random() % vertex_count));
            m.is_triangle.push_back(random() % 2);
        }
        const int count = static_cast<int>(random() % 300) - 10;

        std::vector<float> weights;
        std::vector<Vector3> anchors;
        std::srand(1);
        const int32_t n = seed_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count, count,
                                       fast_anchor_pickers, weights, anchors);
        const int after_core = std::rand();

        std::srand(1);
        m.seed_strokes(count);
        EXPECT_EQ(std::rand(), after_core);
        EXPECT_EQ(m.anchor_count, n);
        ASSERT_EQ(m.face_weights.size(), weights.size());
        for (size_t f = 0; f < weights.size(); ++f) ASSERT_EQ(float_bits(m.face_weights[f]), float_bits(weights[f]));
        ASSERT_EQ(m.anchors.size(), anchors.size());
        for (size_t k = 0; k < anchors.size(); ++k) ASSERT_TRUE(same_bits(m.anchors[k], anchors[k])) << trial;

        std::srand(1);
        seed_strokes_by_scan(m, count);
        EXPECT_EQ(m.anchor_count, n);
        ASSERT_EQ(m.anchors.size(), anchors.size());
        for (size_t k = 0; k < anchors.size(); ++k) ASSERT_TRUE(same_bits(m.anchors[k], anchors[k])) << trial;
    }
}

}  // namespace
