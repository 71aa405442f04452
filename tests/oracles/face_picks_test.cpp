// Seeding's fast picks against the full scan: the same faces pick for pick,
// and so the same anchors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

#include "painterly/stroke_seeding.h"
#include "painterly/surface_spread.h"
#include "oracles/face_scan.h"
#include "tests/painterly/float_bits.h"
#include "tests/painterly/seeding_mesh.h"

namespace {

const float nan_weight = std::numeric_limits<float>::quiet_NaN();

struct PickCase {
    const char* name;
    std::vector<float> weights;
    int32_t count;
    std::vector<int32_t> expected;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

// The parameter's first half: false for the scan, true for the priority queue.
class Picks : public ::testing::TestWithParam<std::tuple<bool, PickCase>> {};

TEST_P(Picks, FollowTheHighestAverages) {
    const auto& [fast, c] = GetParam();
    std::vector<int32_t> picks(static_cast<size_t>(c.count), -1);
    (fast ? pick_faces_fast : pick_faces_scan)(c.weights.data(), static_cast<int32_t>(c.weights.size()), c.count, picks.data());
    EXPECT_EQ(picks, c.expected) << c.name;
}

const PickCase pick_cases[] = {
    {"equal weights alternate, lower index first", {2.0f, 2.0f}, 4, {0, 1, 0, 1}},
    {"3 against 1: the tie at 1 goes to face 0", {3.0f, 1.0f}, 4, {0, 0, 0, 1}},
    {"all zero: face 0", {0.0f, 0.0f, 0.0f}, 3, {0, 0, 0}},
    {"all NaN: face 0", {nan_weight, nan_weight}, 3, {0, 0, 0}},
    {"NaN never wins", {nan_weight, 1.0f, nan_weight, 0.5f}, 4, {1, 1, 3, 1}},
    {"zero and NaN before a working face", {0.0f, nan_weight, 0.25f}, 2, {2, 2}},
    {"infinity wins once, then turns NaN", {1.0f, std::numeric_limits<float>::infinity()}, 3, {1, 0, 0}},
    {"a tiny weight underflows out of the race", {0.0f, 1e-45f}, 3, {1, 0, 0}},
    {"one face takes everything", {0.7f}, 3, {0, 0, 0}},
    {"more faces than picks", {1.0f, 5.0f, 4.0f, 3.0f, 2.0f}, 3, {1, 2, 3}},
    {"equal weights beyond the picks", {3.0f, 1.0f, 3.0f, 3.0f}, 2, {0, 2}},
    {"count 0", {1.0f, 2.0f}, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(BothPickers, Picks,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(pick_cases)));

// Random meshes with equal, zero and NaN weights: the priority queue and the
// scan give the same picks, and seeding with either gives the same anchors.
TEST(Seeding, FastPicksAndAnchorsEqualTheScans) {
    std::mt19937 random(21);
    for (int trial = 0; trial < 40; ++trial) {
        SeedingMesh m;
        const int vertex_count = 3 + static_cast<int>(random() % 30);
        std::vector<Vector3> vertices;
        // Coordinates on a coarse grid make congruent faces, so equal weights.
        for (int i = 0; i < vertex_count; ++i)
            vertices.emplace_back(static_cast<float>(random() % 4), static_cast<float>(random() % 4),
                                  trial % 3 ? static_cast<float>(random() % 3) : 0.0f);
        // Both fewer and more working faces than picks.
        const int faces = 1 + static_cast<int>(random() % 300);
        std::vector<int32_t> corners;
        for (int f = 0; f < 3 * faces; ++f) corners.push_back(static_cast<int32_t>(random() % vertex_count));
        set_mesh(m, vertices, corners);
        const int count = static_cast<int>(random() % 400);

        std::vector<int32_t> scan(static_cast<size_t>(count)), fast(static_cast<size_t>(count));
        m.seed_strokes(0);
        pick_faces_scan(m.face_weights.data(), faces, count, scan.data());
        pick_faces_fast(m.face_weights.data(), faces, count, fast.data());
        ASSERT_EQ(fast, scan) << "trial " << trial;

        std::srand(1);
        m.seed_strokes(count, scan_anchor_pickers);
        const std::vector<Vector3> scanned = m.anchors;
        std::srand(1);
        m.seed_strokes(count);
        ASSERT_EQ(m.anchors.size(), scanned.size());
        for (size_t k = 0; k < scanned.size(); ++k) {
            ASSERT_EQ(float_bits(m.anchors[k].x), float_bits(scanned[k].x));
            ASSERT_EQ(float_bits(m.anchors[k].y), float_bits(scanned[k].y));
            ASSERT_EQ(float_bits(m.anchors[k].z), float_bits(scanned[k].z));
        }
    }
}

// Random surfaces with runs of zero areas, tiny and huge ones, fewer and
// more anchors than triangles: the walk picks what the scan from the first
// triangle picks, for every anchor.
TEST(Seeding, SurfaceWalkPicksWhatTheScanPicks) {
    std::mt19937 random(77);
    for (int trial = 0; trial < 200; ++trial) {
        const int triangles = 1 + static_cast<int>(random() % 400);
        std::vector<float> areas(static_cast<size_t>(triangles));
        for (float& a : areas) {
            const unsigned kind = random() % 5;
            a = kind == 0 ? 0.0f : kind == 1 ? 1e-12f * (random() % 7) : kind == 2 ? 1e6f : 1.0f + random() % 10;
        }
        areas[random() % areas.size()] = 0.5f;  // never all zero
        const int count = 1 + static_cast<int>(random() % 900);
        std::vector<int32_t> fast(static_cast<size_t>(count)), scan(static_cast<size_t>(count));
        pick_surface_fast(areas.data(), triangles, count, fast.data());
        pick_surface_scan(areas.data(), triangles, count, scan.data());
        ASSERT_EQ(fast, scan) << "trial " << trial;
        for (int32_t t : fast) ASSERT_GT(areas[static_cast<size_t>(t)], 0.0f);
    }
}

}  // namespace
