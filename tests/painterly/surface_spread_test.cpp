// Anchors spread over the surface by area: the triangles of the surface,
// the walk's picks against their definition, and the even spread on meshes
// of more faces than strokes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "painterly/stroke_seeding.h"
#include "painterly/surface_spread.h"
#include "seeding_mesh.h"
#include "sphere_mesh.h"

namespace {

TEST(SurfaceAreas, AQuadIsItsTwoTrianglesFromCornerZeroAndABadFaceHasNoArea) {
    SeedingMesh m;
    m.vertices = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(0, 1, 0), Vector3(NAN, 0, 0)};
    // A triangle, a quad, a triangle naming no vertex, a triangle at a
    // non-finite position, a triangle of one point.
    m.vertex_indices = {0, 1, 2, 0, 0, 1, 2, 3, 0, 9, 2, 0, 0, 1, 4, 0, 1, 1, 1, 0};
    m.is_triangle = {1, 0, 1, 1, 1};
    std::vector<float> weights, areas;
    face_weights_and_areas(m.vertices, m.vertex_indices, m.is_triangle, 5, true, weights, areas);
    EXPECT_EQ(areas, (std::vector<float>{1, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(weights, (std::vector<float>{1, 2, 0, 0, 0})) << "each face weighs its area";
    face_weights_and_areas(m.vertices, m.vertex_indices, m.is_triangle, 5, false, weights, areas);
    EXPECT_TRUE(areas.empty());
    ASSERT_EQ(weights.size(), 5u);
    EXPECT_EQ(weights[1], triangle_weight(m.vertices[0], m.vertices[1], m.vertices[2]));
    EXPECT_EQ(weights[2], 0.0f) << "names no vertex";

    Vector3 p0, p1, p2;
    ASSERT_TRUE(surface_triangle_corners(m.vertices, m.vertex_indices, 3, p0, p1, p2));
    EXPECT_EQ(p0.x, 0.0f);
    EXPECT_EQ(p1.x, 2.0f);
    EXPECT_EQ(p1.y, 1.0f);
    EXPECT_EQ(p2.x, 0.0f);
    EXPECT_EQ(p2.y, 1.0f);
    EXPECT_FALSE(surface_triangle_corners(m.vertices, m.vertex_indices, 4, p0, p1, p2));
    EXPECT_FALSE(surface_triangle_corners(m.vertices, m.vertex_indices, 14, p0, p1, p2));
}

struct SpreadCase {
    const char* name;
    std::vector<float> areas;
    int32_t count;
    std::vector<int32_t> picks;
};

void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class SurfacePicks : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SurfacePicks, TheWalkPicksTheTriangleUnderEachPosition) {
    const SpreadCase& c = GetParam();
    std::vector<int32_t> picks(static_cast<size_t>(c.count), -1);
    pick_surface_fast(c.areas.data(), static_cast<int32_t>(c.areas.size()), c.count, picks.data());
    EXPECT_EQ(picks, c.picks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfacePicks,
    ::testing::Values(SpreadCase{"equal areas one each", {1, 1, 1, 1}, 4, {0, 1, 2, 3}},
                      SpreadCase{"fewer anchors than triangles: every other", {1, 1, 1, 1, 1, 1}, 3, {1, 3, 5}},
                      SpreadCase{"area 3 against 1", {3, 1}, 4, {0, 0, 0, 1}},
                      SpreadCase{"no anchor on a triangle of no area", {0, 2, 0, 0, 2, 0}, 4, {1, 1, 4, 4}},
                      SpreadCase{"one triangle takes all", {0.5}, 3, {0, 0, 0}},
                      SpreadCase{"a tiny triangle between large ones", {1, 1e-9, 1}, 2, {0, 2}},
                      SpreadCase{"count 0", {1, 2}, 0, {}}),
    [](const ::testing::TestParamInfo<SpreadCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct RuleCase {
    std::vector<uint8_t> is_triangle;
    int count;
    bool by_weight;
};

TEST(Seeding, TheFaceWeightRuleIsForTrianglesWithAnAnchorPerFace) {
    for (const RuleCase& c : {RuleCase{{1, 1, 1}, 3, true}, RuleCase{{1, 1, 1}, 20000, true},
                              RuleCase{{1, 1, 1}, 2, false}, RuleCase{{1, 0, 1}, 50, false},
                              RuleCase{{0}, 1, false}, RuleCase{{1, 1, 2}, 9, false}})
        EXPECT_EQ(seeds_by_face_weight(c.is_triangle, static_cast<int32_t>(c.is_triangle.size()), c.count),
                  c.by_weight)
            << c.count;
}

// Where the face weight rule holds (triangles only, at least one anchor per
// face), the anchors are those that rule places: the face picks, then a
// point of corners 0, 1, 2 per anchor from two rand values, in order.
TEST(Seeding, TrianglesWithAnAnchorPerFaceGetTheAnchorsOfTheFaceWeightRule) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 2), Vector3(1, 1, 1)},
             {0, 1, 2, 0, 2, 3, 1, 4, 3});
    const int count = 40;
    std::srand(1);
    m.seed_strokes(count);
    std::vector<int32_t> picks(count);
    pick_faces_fast(m.face_weights.data(), m.face_count, count, picks.data());
    std::srand(1);
    for (int k = 0; k < count; ++k) {
        float u, v;
        do {
            u = static_cast<float>((std::rand() % 100) / 100.0);
            v = static_cast<float>((std::rand() % 100) / 100.0);
        } while (!accept_triangle_point(u, v));
        const int32_t* c = &m.vertex_indices[4 * static_cast<size_t>(picks[k])];
        Vector3 e1 = m.vertices[c[1]] - m.vertices[c[0]], e2 = m.vertices[c[2]] - m.vertices[c[0]];
        const Vector3 expected = (m.vertices[c[0]] + e1.scale(u, u, u)) + e2.scale(v, v, v);
        ASSERT_EQ(std::memcmp(&expected, &m.anchors[k], sizeof expected), 0) << k;
    }
}

// The rand values go as in the face weight rule: two per point tried.
TEST(Seeding, SpreadAnchorsDrawTheirPointsAsTheFaceWeightRuleDoes) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)}, {0, 1, 2, 1, 3, 2});
    std::srand(1);
    m.seed_strokes(1);  // fewer anchors than faces: spread
    const int after = std::rand();
    std::srand(1);
    float u, v;
    do {
        u = static_cast<float>((std::rand() % 100) / 100.0);
        v = static_cast<float>((std::rand() % 100) / 100.0);
    } while (!accept_triangle_point(u, v));
    EXPECT_EQ(std::rand(), after);
    // Position 1/2 of the two equal triangles ends the first one exactly;
    // it goes to the second.
    EXPECT_EQ(m.anchors[0].x, 1.0f - v);
    EXPECT_EQ(m.anchors[0].y, u + v);
}

// The fault this rule mends: on a sphere of about 10^6 faces, 1250 strokes
// went to the largest faces, a thin band.  Ten bands of equal area (equal
// heights along the axis, Archimedes) each get their share.
TEST(Seeding, AMillionFaceSphereGetsItsAnchorsInEveryBandOfEqualArea) {
    SeedingMesh m;
    make_sphere_mesh(1414, 707, m);
    ASSERT_GT(m.face_count, 990000);
    const int count = 1250;
    m.seed_strokes(count);
    int bands[10] = {};
    for (const Vector3& a : m.anchors) {
        const int band = static_cast<int>((a.y + 1.0f) / 0.2f);
        bands[band < 0 ? 0 : band > 9 ? 9 : band]++;
    }
    for (int b = 0; b < 10; ++b) {
        EXPECT_GE(bands[b], count / 10 * 2 / 3) << "band " << b;
        EXPECT_LE(bands[b], count / 10 * 4 / 3) << "band " << b;
    }
}

}  // namespace
