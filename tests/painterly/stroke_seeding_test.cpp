#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "painterly/stroke_seeding.h"
#include "seeding_mesh.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The value that follows `skipped` values of a restarted generator.
int peek_after_restart(int skipped) {
    std::srand(1);
    for (int i = 0; i < skipped; ++i) std::rand();
    return std::rand();
}

// How many random values `points` accepted points take from a restarted
// generator: two per pair drawn, rejected pairs included.
int random_values_for_points(int points) {
    std::srand(1);
    int values = 0;
    for (int k = 0; k < points; ++k) {
        for (;;) {
            const float u = static_cast<float>((std::rand() % 100) / 100.0);
            const float v = static_cast<float>((std::rand() % 100) / 100.0);
            values += 2;
            if (static_cast<double>(u) + v <= 1.0) break;
        }
    }
    return values;
}

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

struct WeightCase {
    const char* name;
    Vector3 p0, p1, p2;
    double weight;  // not_a_number: the weight is NaN
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class TriangleWeight : public ::testing::TestWithParam<WeightCase> {};

// Each weight to within 4 ulps of a float.
TEST_P(TriangleWeight, IsHalfTheEdgesTimesTheAngleAtTheFirstCorner) {
    const WeightCase& c = GetParam();
    const float w = triangle_weight(c.p0, c.p1, c.p2);
    if (std::isnan(c.weight))
        EXPECT_TRUE(std::isnan(w)) << w;
    else
        EXPECT_FLOAT_EQ(w, static_cast<float>(c.weight));
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, TriangleWeight,
    ::testing::Values(
        WeightCase{"UnitRightTriangleWeighsQuarterPiNotHalf", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                   pi / 4},
        WeightCase{"EquilateralUnitTriangleWeighsSixthPi", Vector3(0, 0, 0), Vector3(1, 0, 0),
                   Vector3(0.5f, std::sqrt(3.0f) / 2, 0), pi / 6},
        // Both edges leave the first corner: the same triangle from another
        // corner has another angle and another weight.
        WeightCase{"AngleIsTakenAtTheFirstCorner", Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 0),
                   0.5 * std::sqrt(2.0) * 1.0 * (pi / 4)},
        WeightCase{"ZeroLengthFirstEdgeIsNotANumber", Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(0, 1, 0),
                   not_a_number},
        WeightCase{"ZeroLengthSecondEdgeIsNotANumber", Vector3(1, 1, 1), Vector3(0, 1, 0), Vector3(1, 1, 1),
                   not_a_number},
        WeightCase{"APointIsNotANumber", Vector3(2, 2, 2), Vector3(2, 2, 2), Vector3(2, 2, 2), not_a_number}),
    [](const ::testing::TestParamInfo<WeightCase>& p) { return std::string(p.param.name); });

struct AcceptCase {
    float u, v;
    bool accepted;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.u << " + " << c.v; }

class TrianglePoint : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(TrianglePoint, SumTakenExactly) {
    EXPECT_EQ(accept_triangle_point(GetParam().u, GetParam().v), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Sums, TrianglePoint,
                         ::testing::Values(AcceptCase{0.3f, 0.7f, true}, AcceptCase{0.5f, 0.5f, true},
                                           AcceptCase{0.01f, 0.99f, false}, AcceptCase{0.0f, 0.0f, true},
                                           AcceptCase{0.99f, 0.0f, true}, AcceptCase{0.51f, 0.5f, false}));

// On the unit right triangle at the origin an anchor is exactly (u, v, 0),
// so the points show the draws: u first, each from (rand mod 100) / 100,
// pairs with u + v > 1 drawn again.
TEST(Seeding, PointsComeFromPairsOfRandomValuesWithRejection) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1, 2});
    std::srand(1);
    m.seed_strokes(300);
    ASSERT_EQ(m.anchor_count, 300);
    ASSERT_EQ(m.anchors.size(), 300u);
    const int after = std::rand();

    std::srand(1);
    int rejected = 0;
    for (int k = 0; k < 300; ++k) {
        float u, v;
        for (;;) {
            u = static_cast<float>((std::rand() % 100) / 100.0);
            v = static_cast<float>((std::rand() % 100) / 100.0);
            if (static_cast<double>(u) + v <= 1.0) break;
            ++rejected;
        }
        ASSERT_EQ(m.anchors[k].x, u) << k;
        ASSERT_EQ(m.anchors[k].y, v) << k;
        ASSERT_EQ(m.anchors[k].z, 0.0f) << k;
    }
    EXPECT_GT(rejected, 0);
    EXPECT_EQ(after, std::rand());
}

TEST(Seeding, CountBelowOneMakesNoAnchorsAndConsumesNoRandomValue) {
    for (int count : {0, -1, -20000}) {
        SeedingMesh m;
        set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1, 2});
        m.seed_strokes(5);
        std::srand(1);
        m.seed_strokes(count);
        const int next = std::rand();
        EXPECT_EQ(next, peek_after_restart(0)) << count;
        EXPECT_EQ(m.anchor_count, 0);
        EXPECT_TRUE(m.anchors.empty());
        ASSERT_EQ(m.face_weights.size(), 1u);  // rebuilt all the same
        EXPECT_FLOAT_EQ(m.face_weights[0], static_cast<float>(pi / 4));
    }
}

TEST(Seeding, MeshWithoutFacesGetsNoAnchorsAndConsumesNoRandomValue) {
    SeedingMesh m;
    m.vertices = {Vector3(1, 2, 3)};
    m.vertex_count = 1;
    std::srand(1);
    m.seed_strokes(10);
    const int next = std::rand();
    EXPECT_EQ(next, peek_after_restart(0));
    EXPECT_EQ(m.anchor_count, 0);
    EXPECT_TRUE(m.anchors.empty());
    EXPECT_TRUE(m.face_weights.empty());
}

// Face 1 is degenerate (a zero-length edge) and face 2 has three equal
// corners: their weights are NaN, and the anchors all go to the two others.
TEST(Seeding, DegenerateFacesReceiveNoAnchors) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
             {0, 1, 2, 1, 1, 2, 3, 3, 3, 0, 2, 3});
    m.seed_strokes(8);
    ASSERT_EQ(m.face_weights.size(), 4u);
    EXPECT_TRUE(std::isnan(m.face_weights[1]));
    EXPECT_TRUE(std::isnan(m.face_weights[2]));
    for (const Vector3& a : m.anchors) EXPECT_TRUE(a.z == 0.0f || a.x == 0.0f) << a.x << " " << a.y << " " << a.z;
}

// Also with fewer anchors than faces, where a surface of no area leaves
// nothing to spread them over.
TEST(Seeding, AllFacesDegenerateSendsEveryAnchorToFaceZero) {
    struct Case {
        std::vector<int32_t> corners;
        int count;
    };
    for (const Case& c : {Case{{0, 0, 0, 1, 1, 1}, 6}, Case{{0, 0, 0, 1, 1, 1, 1, 1, 1}, 2}}) {
        SeedingMesh m;
        set_mesh(m, {Vector3(2, 3, 4), Vector3(5, 5, 5)}, c.corners);
        m.seed_strokes(c.count);
        ASSERT_EQ(m.anchor_count, c.count);
        for (const Vector3& a : m.anchors) {
            EXPECT_EQ(a.x, 2.0f);
            EXPECT_EQ(a.y, 3.0f);
            EXPECT_EQ(a.z, 4.0f);
        }
    }
}

// A quad's anchors fall anywhere on it: its triangles of corners 0, 1, 2
// and 0, 2, 3 share them by area (here 3 to 1), none outside the quad; the
// face weighs its area.
TEST(Seeding, QuadAnchorsCoverBothOfItsTrianglesByArea) {
    SeedingMesh m;
    m.vertices = {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    m.vertex_count = 4;
    m.face_count = 1;
    m.vertex_indices = {0, 1, 2, 3};
    m.is_triangle = {0};
    m.seed_strokes(200);
    ASSERT_EQ(m.anchor_count, 200);
    EXPECT_EQ(m.face_weights[0], 2.0f);
    int first = 0, second = 0;
    for (const Vector3& a : m.anchors) {
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.y, 1.0f);
        EXPECT_GE(a.x, 0.0f);
        EXPECT_LE(a.x + 2.0f * a.y, 3.0f + 1e-5f) << "inside the quad's slanted side";
        // The diagonal from corner 0 to corner 2 is the line x = y.
        (a.x >= a.y ? first : second)++;
    }
    EXPECT_EQ(first, 150);
    EXPECT_EQ(second, 50);
}

// Indices that name no vertex (or a face list shorter than face_count) are
// not read: such a face weighs 0 and keeps its anchors at the origin.
TEST(Seeding, CornerIndicesOutsideTheVerticesAreNotRead) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1, 7, 0, -1, 2});
    m.face_count = 3;  // one face more than the index slots hold
    std::srand(1);
    m.seed_strokes(4);
    ASSERT_EQ(m.face_weights.size(), 3u);
    for (float w : m.face_weights) EXPECT_EQ(w, 0.0f);
    ASSERT_EQ(m.anchor_count, 4);
    for (const Vector3& a : m.anchors) EXPECT_EQ(a.x + a.y + a.z, 0.0f);
    // The draws happen as for a valid face.
    const int next = std::rand();
    EXPECT_EQ(next, peek_after_restart(random_values_for_points(4)));
}

TEST(Seeding, ReseedingReplacesAnchorsAndWeights) {
    SeedingMesh m;
    set_mesh(m, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1, 2});
    m.seed_strokes(50);
    m.seed_strokes(7);
    EXPECT_EQ(m.anchor_count, 7);
    EXPECT_EQ(m.anchors.size(), 7u);
    EXPECT_EQ(m.face_weights.size(), 1u);
}

}  // namespace
