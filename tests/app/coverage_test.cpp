// How evenly the strokes paint a model: the share of the model's pixels in
// the plain view that the painterly frame covers, on meshes of more faces
// than strokes and of quads, in the program's own window with its own
// brush, panel values and frame loop.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app_state/app_state.h"
#include "app/control_actions.h"
#include "model/mesh_model.h"
#include "model/obj_reader.h"
#include "tests/app/app_window.h"
#include "tests/app/frame_pictures.h"
#include "tools/mesh_generator.h"
#include "tools/shape_generator.h"

namespace {

Vector3 cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

struct Coverage : ::testing::Test {
    void SetUp() override {
        reset_still_panel();
        std::filesystem::copy_file(std::string(BRUSHLUME_ASSETS_DIR) + "/brush1.tga", fixture_dir + "/brush1.tga",
                                   std::filesystem::copy_options::overwrite_existing);
        load_brush_image();
        ASSERT_NE(app.brush_texture, 0u);
    }
    void TearDown() override {
        delete app.model;
        app.model = nullptr;
    }
    void load(const std::string& name, const std::string& obj) {
        load_model_text(name, obj);
        ASSERT_GT(app.model->face_count, 0);
    }
    // The share of the model's plain-view pixels that the painterly frame
    // covers, at the current angles.
    double covered_share() {
        int w, h;
        const std::vector<uint8_t> model = plain_frame_picture(&w, &h);
        const std::vector<uint8_t> strokes = painterly_frame_picture(&w, &h);
        size_t inside = 0, covered = 0;
        for (size_t i = 0; i < model.size() / 4; ++i) {
            if (!lit(model, i)) continue;
            ++inside;
            covered += lit(strokes, i) ? 1 : 0;
        }
        EXPECT_GT(inside, 10000u) << "the model shows large";
        return inside ? static_cast<double>(covered) / inside : 0.0;
    }
};

// The sphere of about 10^6 faces the benchmark paints, made in memory and
// moved into a record as a load moves a read mesh in.
void set_million_face_sphere() {
    ObjMesh mesh;
    sphere_arrays(1414, 707, mesh.vertices, mesh.vertex_indices, mesh.is_triangle);
    mesh.normals = mesh.vertices;
    mesh.normal_indices = mesh.vertex_indices;
    mesh.tex_coords.assign(1, TexCoord2());
    mesh.tex_coord_indices.assign(mesh.vertex_indices.size(), 0);
    mesh.vertex_count = mesh.normal_count = static_cast<int32_t>(mesh.vertices.size());
    mesh.tex_coord_count = 1;
    mesh.face_count = static_cast<int32_t>(mesh.is_triangle.size());
    delete app.model;
    app.model = new MeshModel();
    app.model->set_mesh(std::move(mesh));
    on_control(ID_NUM_STROKES);
    fit_translate_z(app.model->extent());
}

// The fault: 1250 strokes on 10^6 faces went to the largest faces, a band
// round the equator, leaving the rest of the sphere black.
TEST_F(Coverage, AMillionFaceSphereIsPaintedAllOver) {
    set_million_face_sphere();
    ASSERT_GT(app.model->face_count, 990000);
    ASSERT_EQ(app.model->anchor_count, 1250);
    for (float ax : {0.0f, 60.0f, 90.0f}) {
        app.angle_x = ax;
        const double share = covered_share();
        std::printf("# million-face sphere at %g degrees: %.3f of its pixels covered\n", ax, share);
        EXPECT_GT(share, 0.95) << ax;
    }
}

// Whether p lies on the triangle a, b, c (edges included, to rounding).
bool on_triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = cross(b - a, c - a);
    const float scale = n.length();
    if (std::abs(n.dot(p - a)) > 1e-4f * scale) return false;
    for (const auto& edge : {std::pair<Vector3, Vector3>{a, b}, {b, c}, {c, a}})
        if (cross(edge.second - edge.first, p - edge.first).dot(n) < -1e-4f * scale) return false;
    return true;
}

// A box of six quads: every quad's two triangles get their share of the
// anchors by area (a tenth of the surface for a square end, a fifth for a
// long side: half of that to each triangle), each anchor on its triangle, in
// order along the surface; and every side is painted.
TEST_F(Coverage, EveryQuadOfABoxIsPaintedOnBothItsTriangles) {
    load("box.obj", box_obj(2, 1, 1, 0, 0, 0));
    ASSERT_EQ(app.model->face_count, 6);
    const int count = app.model->anchor_count;
    ASSERT_EQ(count, 1250);
    // The twelve triangles in face order, each quad's corners 0, 1, 2 first.
    std::vector<std::array<Vector3, 3>> triangles;
    for (int f = 0; f < 6; ++f) {
        const int32_t* c = &app.model->vertex_indices[4 * static_cast<size_t>(f)];
        const std::vector<Vector3>& v = app.model->vertices;
        triangles.push_back({v[c[0]], v[c[1]], v[c[2]]});
        triangles.push_back({v[c[0]], v[c[2]], v[c[3]]});
    }
    // Anchors come in surface order: a run per triangle.
    size_t k = 0;
    for (size_t t = 0; t < triangles.size(); ++t) {
        const std::array<Vector3, 3>& tri = triangles[t];
        const double share = count * cross(tri[1] - tri[0], tri[2] - tri[0]).length() / 2.0 / 10.0;
        size_t run = 0;
        while (k < app.model->anchors.size() && on_triangle(app.model->anchors[k], tri[0], tri[1], tri[2])) {
            ++run;
            ++k;
        }
        EXPECT_NEAR(static_cast<double>(run), share, 1.0) << "side " << t / 2 << ", triangle " << t % 2;
    }
    EXPECT_EQ(k, app.model->anchors.size()) << "every anchor on its triangle";
    for (const auto& angles : {std::pair<float, float>{0, 0}, {30, 40}, {-50, 200}}) {
        app.angle_x = angles.first;
        app.angle_y = angles.second;
        const double share = covered_share();
        std::printf("# box of quads at %g, %g degrees: %.3f of its pixels covered\n", angles.first, angles.second,
                    share);
        EXPECT_GT(share, 0.95);
    }
}

// A fine grid: 40000 quads, more faces than strokes.
TEST_F(Coverage, AFineGridIsPaintedAllOver) {
    load("grid.obj", grid_obj(200, 200, false));
    ASSERT_EQ(app.model->face_count, 40000);
    app.angle_x = -20.0f;
    const double share = covered_share();
    std::printf("# fine grid: %.3f of its pixels covered\n", share);
    EXPECT_GT(share, 0.95);
}

}  // namespace
