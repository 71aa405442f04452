// Models of any size and position, loaded through the program's own action
// and drawn by its own frame loop in its own window: seen whole, in front of
// the near plane, turning about their centre, round where they are round.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app_state/app_state.h"
#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "gl_state/fixed_gl_state.h"
#include "model/mesh_model.h"
#include "software_gl/split_draw.h"
#include "tests/app/app_window.h"
#include "tests/app/frame_pictures.h"
#include "tools/mesh_generator.h"
#include "tools/shape_generator.h"

namespace {

struct Model {
    const char* name;
    std::string obj;
};

// Cubes from a thousandth to ten thousand units, as exporters in metres,
// millimetres or survey units write them, each somewhere else; a sphere far
// from the origin; a long thin box.
const std::vector<Model>& models() {
    static const std::vector<Model> table = {
        {"cube_1e-3_at_the_origin_corner", box_obj(1e-3, 1e-3, 1e-3, 0, 0, 0)},
        {"cube_1_centred", box_obj(1, 1, 1, -0.5, -0.5, -0.5)},
        {"cube_1e3_at_the_origin_corner", box_obj(1e3, 1e3, 1e3, 0, 0, 0)},
        {"cube_1e4_far_along_x", box_obj(1e4, 1e4, 1e4, 2e4, 0, -5e3)},
        {"sphere_at_500_-300_1000", moved_obj(sphere_obj(48, 24, ""), 50, 500, -300, 1000)},
        {"long_thin_box", box_obj(100, 1, 2, -20, 3, 7)},
    };
    return table;
}

struct Pose {
    float x, y, z;
};

// Every 30 degrees about each axis.
std::vector<Pose> every_pose() {
    std::vector<Pose> poses;
    for (int x = 0; x < 360; x += 30)
        for (int y = 0; y < 360; y += 30)
            for (int z = 0; z < 360; z += 30) poses.push_back({float(x), float(y), float(z)});
    return poses;
}

// The turn the default speeds give (mostly about Y, a little about X), at
// any angle about Y.
std::vector<Pose> turntable_poses() {
    std::vector<Pose> poses;
    for (float x : {0.0f, 10.0f, -20.0f, 20.0f})
        for (int y = 0; y < 360; y += 15) poses.push_back({x, float(y), 0.0f});
    return poses;
}

struct Framing : ::testing::Test {
    void SetUp() override { reset_still_panel(); }
    void TearDown() override {
        resize_main_window(800, 600);
        delete app.model;
        app.model = nullptr;
    }
    void load(const std::string& name, const std::string& obj) {
        load_model_text(name, obj);
        ASSERT_NE(app.model, nullptr);
        ASSERT_GT(app.model->face_count, 0);
    }
    // The sample ball, copied with its material and texture.
    void load_sample_ball() {
        load_sample_ball_copy();
        ASSERT_NE(app.model, nullptr);
    }
    void set_pose(const Pose& p) {
        app.angle_x = p.x;
        app.angle_y = p.y;
        app.angle_z = p.z;
    }

    // Window coordinates (x, y from the drawing area's lower left, z the
    // depth, 0 at the near plane and 1 at the far one) of the corners of the
    // model's box, under the frame loop's own view and transform.
    std::vector<std::array<double, 3>> projected_box() {
        begin_model_transform(*app.model);
        double modelview[16], projection[16];
        int viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glPopMatrix();
        const ModelBox& b = app.model->box;
        std::vector<std::array<double, 3>> corners;
        for (int i = 0; i < 8; ++i) {
            std::array<double, 3> w{};
            gluProject(i & 1 ? b.box_max.x : b.box_min.x, i & 2 ? b.box_max.y : b.box_min.y,
                       i & 4 ? b.box_max.z : b.box_min.z, modelview, projection, viewport, &w[0], &w[1], &w[2]);
            corners.push_back(w);
        }
        return corners;
    }

};

void expect_box_in_view(Framing& f, const std::vector<Pose>& poses, bool sideways_too) {
    int x, y, w, h;
    get_viewport_area(&x, &y, &w, &h);
    for (const Pose& p : poses) {
        f.set_pose(p);
        for (const auto& c : f.projected_box()) {
            SCOPED_TRACE(::testing::Message() << "pose " << p.x << " " << p.y << " " << p.z);
            EXPECT_GT(c[2], 0.0) << "past the near plane";
            EXPECT_LT(c[2], 1.0) << "before the far plane";
            EXPECT_GE(c[1], 0.0);
            EXPECT_LE(c[1], h);
            if (sideways_too) {
                EXPECT_GE(c[0], 0.0);
                EXPECT_LE(c[0], w);
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(Framing, EveryModelsBoxLiesInTheViewAtTheInitialTranslate) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        load(std::string(m.name) + ".obj", m.obj);
        EXPECT_EQ(get_float_val(app.controls.translate_z_spinner), 1.25f * app.model->extent());
        // In the default window the drawing area (500 x 600) is taller than
        // wide: the field of view is the narrower sideways, and a cube tipped
        // towards the viewer reaches past its sides, but every turn about the
        // vertical axis stays inside, and no turn leaves the vertical extent.
        expect_box_in_view(*this, turntable_poses(), true);
        expect_box_in_view(*this, every_pose(), false);
        resize_main_window(1200, 500);
        expect_box_in_view(*this, every_pose(), true);
        resize_main_window(800, 600);
        if (HasFailure()) return;
    }
}

TEST_F(Framing, NothingIsClippedAtAnyTranslateThatLeavesTheModelInFrontOfTheEye) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        load(std::string(m.name) + ".obj", m.obj);
        const float radius = app.model->box.radius;
        for (float t : {1.02f * radius, 1.5f * radius, 1.25f * app.model->extent(), 2.0f * app.model->extent()}) {
            SCOPED_TRACE(t);
            set_float_val(app.controls.translate_z_spinner, t);
            for (const Pose& p : {Pose{0, 0, 0}, Pose{30, 60, 90}, Pose{45, 45, 0}, Pose{200, 10, 310}}) {
                set_pose(p);
                for (const auto& c : projected_box()) {
                    EXPECT_GT(c[2], 0.0);
                    EXPECT_LT(c[2], 1.0);
                }
            }
        }
    }
}

TEST_F(Framing, EveryModelIsSeenWholeOnLoad) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        load(std::string(m.name) + ".obj", m.obj);
        for (const Pose& p : {Pose{0, 0, 0}, Pose{0, 40, 0}, Pose{15, 120, 0}}) {
            set_pose(p);
            int w, h;
            const std::vector<uint8_t> rgba = plain_frame_picture(&w, &h);
            const std::array<int, 4> b = lit_bounds(rgba, w, h);
            EXPECT_GT(lit_count(rgba), 50u) << "the model shows";
            EXPECT_GT(b[0], 0);
            EXPECT_GT(b[1], 0);
            EXPECT_LT(b[2], w - 1);
            EXPECT_LT(b[3], h - 1) << "nothing of it touches the picture's edges";
        }
    }
}

TEST_F(Framing, ASphereIsRoundInAnyWindowShape) {
    const std::string sphere = moved_obj(sphere_obj(96, 48, ""), 3.0, 0.5, 2, -1);
    for (const auto& size : {std::array<int, 2>{800, 600}, std::array<int, 2>{1200, 500}}) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
        resize_main_window(size[0], size[1]);
        load("round.obj", sphere);
        for (const Pose& p : {Pose{0, 0, 0}, Pose{35, 70, 10}}) {
            set_pose(p);
            int w, h;
            const std::vector<uint8_t> rgba = plain_frame_picture(&w, &h);
            const std::array<int, 4> b = lit_bounds(rgba, w, h);
            const int across = b[2] - b[0] + 1, up = b[3] - b[1] + 1;
            EXPECT_GT(up, h / 4) << "the sphere shows large";
            EXPECT_NEAR(across, up, 2) << "round, not stretched to the drawing area";
            // Turning about its centre keeps it in the middle of the picture.
            EXPECT_NEAR(b[0] + b[2], w - 1, 2);
            EXPECT_NEAR(b[1] + b[3], h - 1, 2);
        }
    }
}

TEST_F(Framing, AModelFillsTheSameShareWhateverItsUnits) {
    std::vector<size_t> counts;
    for (double side : {1e-3, 1.0, 1e4}) {
        load("unit.obj", box_obj(side, side, side, -side / 2, -side / 2, -side / 2));
        set_pose({20, 35, 0});
        int w, h;
        counts.push_back(lit_count(plain_frame_picture(&w, &h)));
    }
    EXPECT_GT(counts[0], 20000u);
    for (size_t n : counts) EXPECT_NEAR(static_cast<double>(n), static_cast<double>(counts[0]), counts[0] * 0.002);
}

TEST_F(Framing, TheSampleBallTurnsExactlyAsBefore) {
    load_sample_ball();
    ASSERT_EQ(app.model->face_count, 288);
    // Its box is symmetric about the origin, so the centre is exactly 0 and
    // the model transform is T(0, 0, -t) Rx Ry Rz alone.
    EXPECT_EQ(app.model->box.centre.x, 0.0f);
    EXPECT_EQ(app.model->box.centre.y, 0.0f);
    EXPECT_EQ(app.model->box.centre.z, 0.0f);
    set_pose({23.4f, 117.0f, 5.0f});
    begin_model_transform(*app.model);
    float framed[16], plain[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, framed);
    glPopMatrix();
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -get_float_val(app.controls.translate_z_spinner));
    glRotatef(23.4f, 1, 0, 0);
    glRotatef(117.0f, 0, 1, 0);
    glRotatef(5.0f, 0, 0, 1);
    glGetFloatv(GL_MODELVIEW_MATRIX, plain);
    glPopMatrix();
    EXPECT_EQ(std::memcmp(framed, plain, sizeof framed), 0);
}

TEST_F(Framing, TheBallsClippingDistancesBringNoDepthFighting) {
    load_sample_ball();
    int x, y, w, h;
    get_viewport_area(&x, &y, &w, &h);
    for (const Pose& p : {Pose{0, 0, 0}, Pose{20, 100, 0}, Pose{-35, 250, 40}}) {
        set_pose(p);
        int pw, ph;
        const std::vector<uint8_t> framed = plain_frame_picture(&pw, &ph);
        ASSERT_GT(lit_count(framed), 40000u);
        // The same view with the clipping distances 1 and 100 the window had
        // before they followed the model.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double aspect = static_cast<double>(w) / h;
        glFrustum(-aspect, aspect, -1, 1, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        push_model_transform(get_float_val(app.controls.translate_z_spinner), p.x, p.y, p.z, app.model->box.centre);
        glEnable(GL_LIGHTING);
        app.model->set_textured(true);
        draw_after_clear(*app.model);
        glPopMatrix();
        std::vector<uint8_t> before(framed.size());
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
        EXPECT_EQ(framed, before) << "pose " << p.x << " " << p.y << " " << p.z;
    }
}

}  // namespace
