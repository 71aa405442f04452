// What a mesh's shape tells on plain arrays: the largest side of its box
// (the size that frames it and sizes its strokes), whether it is a closed
// surface (one lit side) or not (both), and the colours of its vertices as
// the reader takes them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "model/coordinate_bounds.h"
#include "model/obj_reader.h"
#include "model/surface_closure.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"
#include "tools/mesh_generator.h"
#include "tools/shape_generator.h"

namespace {

struct SideCase {
    const char* name;
    std::vector<Vector3> vertices;
    float largest_side;
    float counted_from_origin;  // max_coord - min_coord, the range from 0
};

class LargestSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(LargestSide, IsTheModelsOwnSizeWhereverItLies) {
    const SideCase& c = GetParam();
    const ModelBox box = model_box(c.vertices.data(), c.vertices.size());
    EXPECT_EQ(box.largest_side, c.largest_side);
    float lo = 0.0f, hi = 0.0f;
    fold_coordinate_bounds(c.vertices.data(), c.vertices.size(), lo, hi);
    EXPECT_EQ(hi - lo, c.counted_from_origin);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, LargestSide,
    ::testing::Values(
        // Centred: the same size either way, so the sample ball's pictures
        // stay as they were.
        SideCase{"centred_equal_sides", {{-1, -1, -1}, {1, 1, 1}}, 2.0f, 2.0f},
        SideCase{"centred_unequal_sides", {{-2, -0.5f, -1}, {2, 0.5f, 1}}, 4.0f, 4.0f},
        // Holding the origin with its extremes on one axis: the same too.
        SideCase{"origin_inside_extremes_on_y", {{-1, -1, 0}, {1, 3, 0}}, 4.0f, 4.0f},
        // The faults: a part 8 units across 0.96 from the origin, a sphere
        // 800 across far from it, extremes on different axes.
        SideCase{"small_part_off_the_origin", {{0.956f, 0.0f, 0.0f}, {0.964f, 0.008f, 0.008f}}, 0.964f - 0.956f,
                 0.964f},
        SideCase{"millimetre_sphere_far_away", {{4600, 1600, -700}, {5400, 2400, 100}}, 800.0f, 5400.0f + 700.0f},
        SideCase{"extremes_on_different_axes", {{-3, -1, 0}, {1, 3, 0}}, 4.0f, 6.0f},
        SideCase{"non_finite_passed_over", {{NAN, 2, -INFINITY}, {1, 5, 0}, {3, 4, 1}}, 3.0f, 5.0f},
        SideCase{"wider_than_a_float", {{-3e38f, 0, 0}, {3e38f, 0, 0}}, FLT_MAX, INFINITY},
        SideCase{"no_vertex", {}, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<SideCase>& p) { return std::string(p.param.name); });

bool closed(const std::string& obj) {
    Read r;
    read_into(r, obj);
    return is_closed_surface(r.mesh.vertices.data(), r.mesh.vertices.size(), r.mesh.vertex_indices.data(),
                             r.mesh.is_triangle.data(), r.mesh.is_triangle.size());
}

// A box without its top quad, written from box_obj.
std::string lidless_box() {
    std::string obj = box_obj(1, 1, 1, 0, 0, 0), out;
    size_t start = 0;
    int faces = 0;
    while (start < obj.size()) {
        const size_t end = obj.find('\n', start);
        const std::string line = obj.substr(start, end - start + 1);
        if (line.rfind("f ", 0) != 0 || faces++ != 3) out += line;
        start = end + 1;
    }
    return out;
}

bool clockwise(const std::string& obj) {
    Read r;
    read_into(r, obj);
    const ObjMesh& m = r.mesh;
    return is_wound_clockwise(m.vertices.data(), m.normals.data(), m.vertex_indices.data(), m.normal_indices.data(),
                              m.is_triangle.data(), m.is_triangle.size());
}

TEST(SurfaceClosure, ClosedSurfacesAndOpenOnes) {
    // Closed: by position, so the doubled seam vertices of a sphere (a
    // texture seam) still close it.
    EXPECT_TRUE(closed(sphere_obj(24, 12, "")));
    EXPECT_TRUE(closed(box_obj(2, 3, 4, -5, 6, -7)));
    EXPECT_TRUE(closed(""));
    // Whatever the winding: all of a box's faces, or one of a tetrahedron's,
    // the other way round.
    EXPECT_TRUE(closed(rewound_obj(box_obj(1, 1, 1, 0, 0, 0))));
    const std::string tetra = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";
    EXPECT_TRUE(closed(tetra + "f 1 3 2\nf 1 2 4\nf 2 3 4\nf 1 4 3\n"));
    EXPECT_TRUE(closed(tetra + "f 1 3 2\nf 1 2 4\nf 2 3 4\nf 1 3 4\n"));
    // Open: a sheet, a box without its lid, a tetrahedron without a face.
    EXPECT_FALSE(closed(grid_obj(3, 2, false)));
    EXPECT_FALSE(closed(grid_obj(1, 1, true)));
    EXPECT_FALSE(closed(lidless_box()));
    EXPECT_FALSE(closed(tetra + "f 1 3 2\nf 1 2 4\nf 2 3 4\n"));
}

TEST(SurfaceClosure, TheWindingMostFacesHaveAboutTheirNormals) {
    EXPECT_FALSE(clockwise(grid_obj(3, 2, false)));
    EXPECT_FALSE(clockwise(grid_obj(3, 2, true)));
    EXPECT_TRUE(clockwise(rewound_obj(grid_obj(3, 2, false))));
    EXPECT_TRUE(clockwise(rewound_obj(box_obj(1, 1, 1, 0, 0, 0))));
    // Without normals of its own a face takes the one of its winding.
    EXPECT_FALSE(clockwise(rewound_obj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
    EXPECT_FALSE(clockwise(""));
}

struct ColorCase {
    const char* name;
    std::string obj;
    std::vector<Vector3> colors;  // empty: none read
};

class VertexColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(VertexColors, AreReadFromSixValueVertexLines) {
    const ColorCase& c = GetParam();
    Read r;
    read_into(r, c.obj);
    ASSERT_EQ(r.mesh.vertex_colors.size(), c.colors.size());
    for (size_t i = 0; i < c.colors.size(); ++i) {
        EXPECT_EQ(r.mesh.vertex_colors[i].x, c.colors[i].x) << i;
        EXPECT_EQ(r.mesh.vertex_colors[i].y, c.colors[i].y) << i;
        EXPECT_EQ(r.mesh.vertex_colors[i].z, c.colors[i].z) << i;
    }
    EXPECT_EQ(r.mesh.vertices[0].x, 1.0f) << "the position is read from the first three numbers";
    EXPECT_EQ(record_fault(r.mesh), "");
}

INSTANTIATE_TEST_SUITE_P(
    Reader, VertexColors,
    ::testing::Values(
        ColorCase{"meshlab", "v 1 2 3 0.5 0.25 1\nv 1 0 0 0 1 0\nf 1 2 1\n", {{0.5f, 0.25f, 1}, {0, 1, 0}}},
        ColorCase{"crlf_and_tabs", "v 1 2 3\t0.5 0.25 1\r\nv 1 0 0 1 1 1\r\n", {{0.5f, 0.25f, 1}, {1, 1, 1}}},
        ColorCase{"one_vertex_without_is_white", "v 1 2 3\nv 1 0 0 0.2 0.4 0.6\n", {{1, 1, 1}, {0.2f, 0.4f, 0.6f}}},
        ColorCase{"held_to_0_and_1", "v 1 2 3 2 -1 nan\n", {{1, 0, 0}}},
        ColorCase{"no_colour", "v 1 2 3\nv 1 0 0\n", {}},
        ColorCase{"homogeneous_w_is_no_colour", "v 1 2 3 1\n", {}},
        ColorCase{"seven_values_are_no_colour", "v 1 2 3 0.5 0.5 0.5 1\n", {}},
        ColorCase{"words_are_no_colour", "v 1 2 3 red green blue\n", {}}),
    [](const ::testing::TestParamInfo<ColorCase>& p) { return std::string(p.param.name); });

}  // namespace
