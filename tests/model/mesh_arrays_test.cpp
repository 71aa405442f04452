// The flattened draw arrays, built without GL: one record per face corner in
// file order, runs of one primitive kind, the values immediate mode sends.
#include "model/mesh_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mesh_model.h"
#include "model/obj_reader.h"
#include "tests/model/text_model.h"

namespace {


// Shared by the cases here: four positions, two texture coordinates and two normals, which the
// face lines appended after them pick by numbers starting at 1.
const std::string items =
    "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 10 11 12\nvt 0.25 0.75\nvt 0.5 1\nvn 0 0 1\nvn 0 1 0\n";

struct RunsCase {
    const char* name;
    std::string faces;
    std::vector<std::vector<uint32_t>> runs;  // quads?, first, count
};

class MeshArraysRuns : public ::testing::TestWithParam<RunsCase> {};

// Each run is reduced to {kind, first, count}, both counted in corners, not floats. In the
// alternating case the two neighbouring triangles join into one run of 6, so the runs start at 0,
// 3, 7 and 13. The 17 corners then take 17 * 8 = 136 floats.
TEST_P(MeshArraysRuns, OneRunPerStretchOfOneKind) {
    MeshModel m;
    read_into(m, items + GetParam().faces);
    MeshArrays a;
    build_mesh_arrays(m, a);
    std::vector<std::vector<uint32_t>> runs;
    for (const DrawRun& r : a.runs) runs.push_back({r.quads ? 1u : 0u, r.first, r.count});
    EXPECT_EQ(runs, GetParam().runs);
    uint32_t corners = 0;
    for (const DrawRun& r : a.runs) corners += r.count;
    EXPECT_EQ(a.corners.size(), 8u * corners);
}

INSTANTIATE_TEST_SUITE_P(
    Model, MeshArraysRuns,
    ::testing::Values(RunsCase{"no_faces", "", {}},
                      RunsCase{"triangles", "f 1 2 3\nf 2 3 4\n", {{0, 0, 6}}},
                      RunsCase{"quads", "f 1 2 3 4\nf 4 3 2 1\n", {{1, 0, 8}}},
                      RunsCase{"alternating", "f 1 2 3\nf 1 2 3 4\nf 1 2 3\nf 2 3 4\nf 1 2 3 4\n",
                               {{0, 0, 3}, {1, 3, 4}, {0, 7, 6}, {1, 13, 4}}}),
    [](const ::testing::TestParamInfo<RunsCase>& p) { return std::string(p.param.name); });

// A record is s, t, then the normal, then the position. The faces have 3 and 4 corners, which
// makes 7 records.
TEST(MeshArrays, RecordsHoldWhatImmediateModeSends) {
    MeshModel m;
    read_into(m, items + "f 2/1/2 3/2/1 1/1/1\nf 4/2/2 1/1/1 2/2/2 3/1/1\n");
    m.tex_offset_u = 0.5f;
    m.tex_offset_v = 0.25f;
    MeshArrays a;
    build_mesh_arrays(m, a);
    ASSERT_EQ(a.corners.size(), 8u * 7);
    // Face 0, corner 0: s = 0.25 + 0.5, t = 0.25 - 0.75, normal 2, vertex 2.
    EXPECT_EQ(std::vector<float>(a.corners.begin(), a.corners.begin() + 8),
              (std::vector<float>{0.75f, -0.5f, 0, 1, 0, 4, 5, 6}));
    // The last corner of the last face: what stays current afterwards.
    EXPECT_EQ(std::vector<float>(a.corners.end() - 8, a.corners.end()),
              (std::vector<float>{0.75f, -0.5f, 0, 0, 1, 7, 8, 9}));
    // These repeat the s, t and normal of the final record, corner 3/1/1.
    EXPECT_TRUE(a.has_last);
    EXPECT_EQ(a.last_tex[0], 0.75f);
    EXPECT_EQ(a.last_tex[1], -0.5f);
    EXPECT_EQ(a.last_normal[2], 1.0f);
}

// The arrays are rebuilt after each stale result, so the next one can only come from the single
// change made before it.
TEST(MeshArrays, CurrentUntilTheMeshIsReplacedOrOffsetsChange) {
    MeshModel m;
    read_into(m, items + "f 1 2 3\n");
    MeshArrays a;
    // Arrays that were never built do not count as current.
    EXPECT_FALSE(mesh_arrays_current(m, a));
    build_mesh_arrays(m, a);
    EXPECT_TRUE(mesh_arrays_current(m, a));
    m.tex_offset_v = 1.0f;
    EXPECT_FALSE(mesh_arrays_current(m, a));
    build_mesh_arrays(m, a);
    m.normals.push_back(Vector3());
    EXPECT_FALSE(mesh_arrays_current(m, a));
    build_mesh_arrays(m, a);
    // Only the count changes here; the mesh's vectors stay as they were at the last build.
    m.face_count = 0;
    EXPECT_FALSE(mesh_arrays_current(m, a));
}

}  // namespace
