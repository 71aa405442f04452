// The anchors of a style's layers: how many each layer gets, that they lie
// on the surface with their triangle's normal, that they come from the seed
// alone (the same every time, no rand drawn), and that spread by area gives
// bands of equal area equal shares on the UV sphere that the face-weight
// rule leaves uneven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "painterly/layer_seeding.h"
#include "painterly/steady_random.h"
#include "sphere_mesh.h"

namespace {

struct CountCase {
    int coarse;
    float layer_size;
    int layer;
    int32_t expected;
};

class LayerCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(LayerCounts, EachFinerLayerCoversTheSurfaceAsDenselyAtItsSize) {
    const CountCase& c = GetParam();
    EXPECT_EQ(layer_anchor_count(c.coarse, c.layer_size, c.layer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerCounts,
                         ::testing::Values(CountCase{1000, 0.5f, 0, 1000}, CountCase{1000, 0.5f, 1, 4000},
                                           CountCase{1000, 0.5f, 3, 64000}, CountCase{3000, 0.8f, 2, 7324},
                                           CountCase{20000, 0.1f, 3, max_layer_anchors},
                                           CountCase{50, 0.9f, 1, 62}, CountCase{0, 0.5f, 0, 1},
                                           CountCase{1000, std::numeric_limits<float>::quiet_NaN(), 2, 1}));

LayerSeeding seeding(int coarse, int layers, bool by_area, uint32_t seed) {
    LayerSeeding s;
    s.coarse_count = coarse;
    s.layers = layers;
    s.layer_size = 0.5f;
    s.spread_by_area = by_area;
    s.seed = seed;
    return s;
}

TEST(LayerSeeding, AnchorsLieOnTheSphereWithItsOutwardNormalsAndDrawNoRandomValue) {
    SeedingMesh m;
    make_sphere_mesh(24, 12, m);
    std::srand(7);
    const int next = std::rand();
    std::srand(7);
    std::vector<std::vector<Vector3>> anchors, normals;
    seed_layer_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count, seeding(300, 3, true, 5), anchors,
                       normals);
    EXPECT_EQ(std::rand(), next) << "the seeding drew from rand";
    ASSERT_EQ(anchors.size(), 3u);
    ASSERT_EQ(normals.size(), 3u);
    const size_t expected[3] = {300, 1200, 4800};
    for (size_t layer = 0; layer < 3; ++layer) {
        ASSERT_EQ(anchors[layer].size(), expected[layer]);
        ASSERT_EQ(normals[layer].size(), expected[layer]);
        for (size_t k = 0; k < anchors[layer].size(); ++k) {
            const Vector3& a = anchors[layer][k];
            const Vector3& n = normals[layer][k];
            const float r = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
            // Inside the unit sphere by no more than a flat face's sag.
            ASSERT_GT(r, 0.95f) << layer << " " << k;
            ASSERT_LE(r, 1.0001f) << layer << " " << k;
            ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-4f);
            ASSERT_GT(n.x * a.x + n.y * a.y + n.z * a.z, 0.9f * r) << "the generator winds its faces outward";
        }
    }
}

TEST(LayerSeeding, TheSameSeedGivesTheSameAnchorsAndAnotherSeedOthers) {
    SeedingMesh m;
    make_sphere_mesh(24, 12, m);
    std::vector<std::vector<Vector3>> a, b, c, normals;
    seed_layer_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count, seeding(500, 2, true, 1), a, normals);
    seed_layer_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count, seeding(500, 2, true, 1), b, normals);
    seed_layer_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count, seeding(500, 2, true, 2), c, normals);
    size_t same = 0, moved = 0;
    for (size_t layer = 0; layer < 2; ++layer)
        for (size_t k = 0; k < a[layer].size(); ++k) {
            same += a[layer][k].x == b[layer][k].x && a[layer][k].y == b[layer][k].y && a[layer][k].z == b[layer][k].z;
            moved += a[layer][k].x != c[layer][k].x || a[layer][k].y != c[layer][k].y;
        }
    EXPECT_EQ(same, 2500u);
    EXPECT_GT(moved, 2400u);
}

// The sphere with each quad cut into the triangles of its corners 0, 1, 2
// and 0, 2, 3, as a modelling tool exports it triangulated.
void make_triangle_sphere(int segments, int stacks, SeedingMesh& m) {
    SeedingMesh quads;
    make_sphere_mesh(segments, stacks, quads);
    m.vertices = quads.vertices;
    for (int32_t f = 0; f < quads.face_count; ++f) {
        const int32_t* c = quads.vertex_indices.data() + 4 * f;
        const int32_t cuts[2][3] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
        for (int t = 0; t < (quads.is_triangle[f] == 1 ? 1 : 2); ++t) {
            m.vertex_indices.insert(m.vertex_indices.end(), {cuts[t][0], cuts[t][1], cuts[t][2], 0});
            m.is_triangle.push_back(1);
        }
    }
    m.vertex_count = static_cast<int32_t>(m.vertices.size());
    m.face_count = static_cast<int32_t>(m.is_triangle.size());
}

// Bands of equal area on the sphere (equal heights along its axis), for
// anchors spread by area and for the face-weight rule, on a triangulated UV
// sphere with exactly one anchor per face: the rule the program's own look
// keeps there leaves the bands near the poles thin.
TEST(LayerSeeding, SpreadByAreaGivesBandsOfEqualAreaEqualSharesWhereFaceWeightsDoNot) {
    SeedingMesh m;
    make_triangle_sphere(24, 12, m);
    const int count = m.face_count;
    const auto bands = [&](bool by_area) {
        std::vector<std::vector<Vector3>> anchors, normals;
        seed_layer_anchors(m.vertices, m.vertex_indices, m.is_triangle, m.face_count,
                           seeding(count, 1, by_area, 3), anchors, normals);
        std::vector<int> n(5, 0);
        for (const Vector3& a : anchors[0]) n[std::min(4, std::max(0, static_cast<int>((a.y + 1.0f) / 0.4f)))]++;
        return n;
    };
    const std::vector<int> spread = bands(true), weighted = bands(false);
    int weighted_spread = 0;
    for (int b = 0; b < 5; ++b) {
        EXPECT_NEAR(spread[b], count / 5.0, count / 5.0 * 0.08) << "band " << b;
        weighted_spread = std::max(weighted_spread, std::abs(weighted[b] - count / 5));
    }
    EXPECT_GT(weighted_spread, count / 5 / 5) << "the face-weight rule is even here too: the fixture shows nothing";
}

TEST(LayerSeeding, AMeshWithoutFacesGivesEmptyLayers) {
    std::vector<std::vector<Vector3>> anchors, normals;
    seed_layer_anchors({}, {}, {}, 0, seeding(100, 3, true, 0), anchors, normals);
    ASSERT_EQ(anchors.size(), 3u);
    for (const auto& layer : anchors) EXPECT_TRUE(layer.empty());
    for (const auto& layer : normals) EXPECT_TRUE(layer.empty());
}

TEST(SteadyRandom, ValuesBelongToTheirStrokeAloneAndSpreadEvenly) {
    EXPECT_EQ(steady_bits(9, 1, 77, SteadyValue::hue), steady_bits(9, 1, 77, SteadyValue::hue));
    EXPECT_NE(steady_bits(9, 1, 77, SteadyValue::hue), steady_bits(9, 1, 78, SteadyValue::hue));
    EXPECT_NE(steady_bits(9, 1, 77, SteadyValue::hue), steady_bits(9, 2, 77, SteadyValue::hue));
    EXPECT_NE(steady_bits(9, 1, 77, SteadyValue::hue), steady_bits(10, 1, 77, SteadyValue::hue));
    EXPECT_NE(steady_bits(9, 1, 77, SteadyValue::hue), steady_bits(9, 1, 77, SteadyValue::value));
    // Neighbouring indices give values spread over [0, 1) in ten bins.
    int bins[10] = {};
    for (uint32_t k = 0; k < 10000; ++k) {
        const float u = steady_unit(0, 0, k, SteadyValue::jitter_x);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        bins[static_cast<int>(u * 10)]++;
    }
    for (int b = 0; b < 10; ++b) EXPECT_NEAR(bins[b], 1000, 120) << "bin " << b;
    const float a = drawn_unit(12345, 678, SteadyValue::opacity);
    EXPECT_EQ(a, drawn_unit(12345, 678, SteadyValue::opacity));
    EXPECT_NE(a, drawn_unit(12345, 679, SteadyValue::opacity));
}

}  // namespace
