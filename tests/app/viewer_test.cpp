// The viewer as a user meets it, in process, in the program's own window:
// models of other tools' making framed by their own box, lit from the side
// seen, stood upright when made with Z up, coloured by their vertices; Home,
// "Reset View", the middle button and "Save Picture".
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "app_state/app_state.h"
#include "model/mesh_model.h"
#include "model/up_axis.h"
#include "tests/app/app_window.h"
#include "tests/app/frame_pictures.h"
#include "tests/support/png_pictures.h"
#include "tools/mesh_generator.h"
#include "tools/shape_generator.h"

namespace {

// `obj` with " r g b" after the position of every "v" line.
std::string with_vertex_colors(const std::string& obj, const char* rgb) {
    return rewritten_lines(obj, [rgb](std::string& line) {
        if (line.rfind("v ", 0) == 0) line += std::string(" ") + rgb;
    });
}

struct ViewerModel {
    const char* name;
    std::string obj;
    float largest_side;  // of its box, as written
    bool closed;
};

const std::vector<ViewerModel>& viewer_models() {
    static const std::vector<ViewerModel> table = {
        {"centred_box", box_obj(2, 2, 2, -1, -1, -1), 2.0f, true},
        // A part 8 mm across 0.96 units from the origin: counted from the
        // origin, a 2-pixel dot under one stroke.
        {"off_origin_small", box_obj(0.008, 0.008, 0.008, 0.956, 0.0, 0.0), 0.008f, true},
        // A sphere 800 mm across far from the origin.
        {"off_origin_millimetres", moved_obj(sphere_obj(48, 24, ""), 400, 5000, 2000, -300), 800.0f, true},
        // Made with Z up: 4 tall along z.
        {"z_up_tower", box_obj(1, 1, 4, 10, 20, 0), 4.0f, true},
        {"open_sheet", grid_obj(4, 4, false), 1.0f, false},
        {"vertex_colours", with_vertex_colors(box_obj(2, 2, 2, -1, -1, -1), "1 0 0"), 2.0f, true},
    };
    return table;
}

struct Viewer : LoadedModelTest {
    std::array<int, 4> plain_bounds(int* w, int* h) {
        const std::vector<uint8_t> rgba = plain_frame_picture(w, h);
        return lit_bounds(rgba, *w, *h);
    }
};

TEST_F(Viewer, EveryModelIsFramedAndItsStrokesSizedByTheLargestSideOfItsBox) {
    for (const ViewerModel& m : viewer_models()) {
        SCOPED_TRACE(m.name);
        load(std::string(m.name) + ".obj", m.obj);
        const float side = m.largest_side, close = side * 1e-5f;
        EXPECT_NEAR(app.model->extent(), side, close) << "the size strokes are made of";
        EXPECT_NEAR(get_float_val(app.controls.translate_z_spinner), 1.25f * side, close);
        EXPECT_NEAR(app.controls.translate_z_spinner->limit_high, 2.0f * side, close);
        EXPECT_EQ(app.model->closed, m.closed);
        app.angle_x = 20.0f;
        app.angle_y = 30.0f;
        int w, h;
        const std::array<int, 4> b = plain_bounds(&w, &h);
        // Whole, and large: typical models fill a quarter of the height or
        // more, where counting from the origin left some a few pixels.
        EXPECT_GT(b[0], 0);
        EXPECT_GT(b[1], 0);
        EXPECT_LT(b[2], w - 1);
        EXPECT_LT(b[3], h - 1);
        EXPECT_GT(std::max(b[2] - b[0], b[3] - b[1]), h / 5) << "the model shows large";
        // Painted, with strokes a fraction of the model: the strokes reach
        // little beyond it.
        set_int_val(app.controls.render_painterly_checkbox, 1);
        const std::vector<uint8_t> painted = painterly_frame_picture(&w, &h);
        const std::array<int, 4> p = lit_bounds(painted, w, h);
        set_int_val(app.controls.render_painterly_checkbox, 0);
        const int reach = (b[3] - b[1]) / 3;
        EXPECT_GT(p[0], b[0] - reach);
        EXPECT_LT(p[2], b[2] + reach);
        EXPECT_GT(p[1], b[1] - reach);
        EXPECT_LT(p[3], b[3] + reach);
    }
}

// The grey of the picture's centre pixel.
int centre_grey(const std::vector<uint8_t>& rgba, int w, int h) {
    const size_t i = static_cast<size_t>(h / 2) * w + w / 2;
    return rgba[4 * i + 1];
}

TEST_F(Viewer, AnOpenSurfaceIsLitFromEitherSide) {
    load("sheet.obj", grid_obj(4, 4, false));
    EXPECT_FALSE(app.model->closed);
    EXPECT_FALSE(app.model->wound_clockwise);
    int w, h;
    app.angle_y = 20.0f;
    std::vector<uint8_t> rgba = plain_frame_picture(&w, &h);
    const int front = centre_grey(rgba, w, h);
    app.angle_y = 160.0f;  // from behind, as far turned
    rgba = plain_frame_picture(&w, &h);
    const int back = centre_grey(rgba, w, h);
    EXPECT_GT(front, 150);
    EXPECT_NEAR(back, front, 2) << "the back shaded as the front, not left at the ambient grey";
    // Painted from behind: the strokes take the lit colour.
    set_int_val(app.controls.render_painterly_checkbox, 1);
    set_float_val(app.controls.xy_jitter_spinner, 0.0f);
    rgba = painterly_frame_picture(&w, &h);
    const int painted = centre_grey(rgba, w, h);
    set_int_val(app.controls.render_painterly_checkbox, 0);
    EXPECT_NEAR(painted, back, 8);
}

TEST_F(Viewer, AnOpenSurfaceWoundClockwiseIsLitAsItsNormalsSay) {
    // The sheet with its faces the other way round and its normals as they
    // were (towards +z): seen from +z, lit as the normals say, not from
    // behind.
    load("clockwise.obj", rewound_obj(grid_obj(4, 4, false)));
    EXPECT_TRUE(app.model->wound_clockwise);
    int w, h;
    app.angle_y = 20.0f;
    std::vector<uint8_t> rgba = plain_frame_picture(&w, &h);
    const int front = centre_grey(rgba, w, h);
    app.angle_y = 160.0f;
    rgba = plain_frame_picture(&w, &h);
    EXPECT_GT(front, 150) << "not the ambient grey of a side lit from behind";
    EXPECT_NEAR(centre_grey(rgba, w, h), front, 2);
    GLint winding = 0;
    glGetIntegerv(GL_FRONT_FACE, &winding);
    EXPECT_EQ(winding, GL_CCW) << "put back after the draw";
}

TEST_F(Viewer, AClosedModelKeepsOneSideLitSoItsOutlineStaysAsItWas) {
    // With both sides lit, the sample ball's outline moved: a back face that
    // ties with the front one there was shaded from the other side.
    load_sample_ball();
    EXPECT_TRUE(app.model->closed);
    EXPECT_EQ(app.model->extent(), app.model->max_coord - app.model->min_coord)
        << "centred with its extremes on one axis: the largest side of its box equals twice its farthest coordinate";
    int w, h;
    // The first pose has such a tie (one pixel), the second none.
    for (const std::array<float, 3>& pose : {std::array<float, 3>{10, 20, 5}, std::array<float, 3>{-35, 250, 40}}) {
        SCOPED_TRACE(pose[1]);
        app.angle_x = pose[0];
        app.angle_y = pose[1];
        app.angle_z = pose[2];
        const std::vector<uint8_t> drawn = plain_frame_picture(&w, &h);
        GLint sides = -1;
        glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &sides);
        EXPECT_EQ(sides, GL_FALSE) << "the fixed state comes back after the draw";
        app.model->closed = false;
        const std::vector<uint8_t> both_sides = plain_frame_picture(&w, &h);
        app.model->closed = true;
        if (pose[1] == 20) {
            EXPECT_NE(drawn, both_sides) << "the pose shows the outline's ties";
        }
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        EXPECT_EQ(plain_frame_picture(&w, &h), drawn) << "whatever the lit sides before it";
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
}

TEST_F(Viewer, ZUpStandsAModelMadeWithZUpUpright) {
    load("tower.obj", box_obj(1, 1, 4, 10, 20, 0));
    const std::vector<Vector3> as_read = app.model->vertices;
    int w, h;
    on_display();
    std::array<int, 4> b = plain_bounds(&w, &h);
    EXPECT_NEAR(b[2] - b[0], b[3] - b[1], 3) << "seen from above along its height: square";

    set_int_val(app.controls.z_up_checkbox, 1);
    on_display();
    EXPECT_TRUE(app.model->z_up);
    b = plain_bounds(&w, &h);
    EXPECT_GT(b[3] - b[1], 3 * (b[2] - b[0])) << "standing: four times as tall as wide";
    EXPECT_FLOAT_EQ(app.model->box.box_max.y - app.model->box.box_min.y, 4.0f);
    // Turning about the vertical spins it about its own height.
    app.angle_y = 90.0f;
    const std::array<int, 4> turned = plain_bounds(&w, &h);
    EXPECT_GT(turned[3] - turned[1], 3 * (turned[2] - turned[0]));

    set_int_val(app.controls.z_up_checkbox, 0);
    on_display();
    EXPECT_FALSE(app.model->z_up);
    ASSERT_EQ(app.model->vertices.size(), as_read.size());
    for (size_t i = 0; i < as_read.size(); ++i) {
        EXPECT_EQ(app.model->vertices[i].x, as_read[i].x);
        EXPECT_EQ(app.model->vertices[i].y, as_read[i].y);
        EXPECT_EQ(app.model->vertices[i].z, as_read[i].z) << "turned back exactly";
    }
}

TEST_F(Viewer, ZUpTurnsTheStrokeAnchorsWithTheSurface) {
    load("tower.obj", box_obj(1, 1, 4, 10, 20, 0));
    const std::vector<Vector3> anchors = app.model->anchors;
    set_z_up(*app.model, true);
    ASSERT_EQ(app.model->anchors.size(), anchors.size());
    for (size_t i = 0; i < anchors.size(); ++i) {
        EXPECT_EQ(app.model->anchors[i].x, anchors[i].x);
        EXPECT_EQ(app.model->anchors[i].y, anchors[i].z);
        EXPECT_EQ(app.model->anchors[i].z, -anchors[i].y);
    }
    set_z_up(*app.model, true);  // twice is once
    EXPECT_EQ(app.model->anchors[0].y, anchors[0].z);
}

// The colour of the picture's centre pixel.
std::array<int, 3> centre_colour(const std::vector<uint8_t>& rgba, int w, int h) {
    const size_t i = static_cast<size_t>(h / 2) * w + w / 2;
    return {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
}

TEST_F(Viewer, VertexColoursColourAModelWithoutTextureAsATextureOfThemWould) {
    // The same box, red by its vertices and red by its material's colour
    // (which the program draws as a texture of that colour).
    load("red_vertices.obj", with_vertex_colors(box_obj(2, 2, 2, -1, -1, -1), "1 0 0"));
    app.angle_x = 25.0f;
    app.angle_y = 40.0f;
    int w, h;
    const std::vector<uint8_t> by_vertices = plain_frame_picture(&w, &h);
    write_file(fixture_dir + "/red.mtl", "newmtl red\nKd 1 0 0\n");
    load("red_material.obj", "mtllib red.mtl\nusemtl red\n" + box_obj(2, 2, 2, -1, -1, -1));
    const std::vector<uint8_t> by_material = plain_frame_picture(&w, &h);
    const std::array<int, 3> c = centre_colour(by_vertices, w, h);
    EXPECT_GT(c[0], 120);
    EXPECT_LT(c[1], 5);
    EXPECT_LT(c[2], 5);
    size_t far_apart = 0;
    for (size_t i = 0; i < by_vertices.size(); ++i)
        far_apart += std::abs(int(by_vertices[i]) - int(by_material[i])) > 2 ? 1 : 0;
    EXPECT_LT(far_apart, by_vertices.size() / 1000) << "the same shading, up to rounding";

    // The brightness picture stays the shading alone, as for a texture.
    load("red_vertices.obj", with_vertex_colors(box_obj(2, 2, 2, -1, -1, -1), "1 0 0"));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_model_transform(*app.model);
    glEnable(GL_LIGHTING);
    app.model->set_textured(false);
    app.model->draw();
    glPopMatrix();
    std::vector<uint8_t> grey(4 * static_cast<size_t>(w) * h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
    const std::array<int, 3> g = centre_colour(grey, w, h);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_GT(g[0], 60);
    GLboolean colour_material = GL_TRUE;
    glGetBooleanv(GL_COLOR_MATERIAL, &colour_material);
    EXPECT_EQ(colour_material, GL_FALSE) << "the drawing's lighting state is put back";
}

TEST_F(Viewer, HomeFitsTheBoundingSphereInAnyShapeOfDrawingArea) {
    // A unit cube: at the load's distance cut off in 24 of these 60 poses
    // of the default window.
    for (const std::array<int, 2> area : {std::array<int, 2>{500, 600}, {1200, 500}, {500, 400}}) {
        SCOPED_TRACE(::testing::Message() << area[0] << " x " << area[1]);
        resize_main_window(area[0] + 300, area[1]);
        load("cube.obj", box_obj(1, 1, 1, 3, 4, 5));
        app.pan_x = 0.3f;
        on_special_key(GLUT_KEY_HOME, 0, 0);
        EXPECT_EQ(app.pan_x, 0.0f) << "framed in the middle";
        int x, y, w, h;
        get_viewport_area(&x, &y, &w, &h);
        ASSERT_EQ(w, area[0]);
        ASSERT_EQ(h, area[1]);
        double nearest_edge = 1e9;
        for (int pose = 0; pose < 60; ++pose) {
            app.angle_x = 37.0f * pose;
            app.angle_y = 23.0f * pose;
            app.angle_z = 11.0f * pose;
            for (const auto& c : projected_model_box()) {
                EXPECT_GT(c[0], 0.0);
                EXPECT_LT(c[0], w);
                EXPECT_GT(c[1], 0.0);
                EXPECT_LT(c[1], h);
                EXPECT_GT(c[2], 0.0);
                EXPECT_LT(c[2], 1.0);
                nearest_edge = std::min({nearest_edge, c[0], w - c[0], c[1], h - c[1]});
            }
        }
        // Snug: the sphere touches the narrower sides, so the corners come
        // within a tenth of the narrower side of them.
        EXPECT_LT(nearest_edge, 0.1 * std::min(w, h));
    }
}

TEST_F(Viewer, FrameModelRaisesTheLimitWhereANarrowAreaNeedsMoreThanTwiceTheSize) {
    resize_main_window(300 + 120, 600);
    load("cube.obj", box_obj(1, 1, 1, 0, 0, 0));
    on_control(ID_FRAME_MODEL);
    const Control* t = app.controls.translate_z_spinner;
    EXPECT_GT(get_float_val(t), 2.0f) << "beyond 2 x the largest side";
    EXPECT_EQ(t->limit_high, get_float_val(t));
    on_control(ID_RESET_VIEW);
    EXPECT_EQ(t->limit_high, 2.0f);
    EXPECT_EQ(get_float_val(t), 1.25f);
}

TEST_F(Viewer, ResetViewGivesTheAnglesThePanAndTranslateTheirLoadValues) {
    load("cube.obj", box_obj(1, 1, 1, 0, 0, 0));
    app.angle_x = 10.0f;
    app.angle_y = -20.0f;
    app.angle_z = 30.0f;
    app.pan_x = 0.4f;
    app.pan_y = -0.2f;
    set_float_val(app.controls.translate_z_spinner, 0.3f);
    set_float_val(app.controls.rotation_speed_y_spinner, 2.0f);
    on_control(ID_RESET_VIEW);
    EXPECT_EQ(app.angle_x, 0.0f);
    EXPECT_EQ(app.angle_y, 0.0f);
    EXPECT_EQ(app.angle_z, 0.0f);
    EXPECT_EQ(app.pan_x, 0.0f);
    EXPECT_EQ(app.pan_y, 0.0f);
    EXPECT_EQ(get_float_val(app.controls.translate_z_spinner), 1.25f);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_y_spinner), 2.0f) << "the speeds are not the view";
}

TEST_F(Viewer, TheMiddleButtonShiftsTheViewWithThePointerUntilResetView) {
    // A sheet facing the viewer at the depth of the model's centre, where
    // the shift is exactly the pointer's.
    load("sheet.obj", grid_obj(1, 1, false));
    int w, h;
    const std::array<int, 4> before = plain_bounds(&w, &h);
    on_mouse(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 200, 300);
    on_motion(240, 330);  // 40 right, 30 down
    on_motion(260, 320);  // then 20 right, 10 up
    on_mouse(GLUT_MIDDLE_BUTTON, GLUT_UP, 260, 320);
    on_motion(400, 400);  // no button: nothing moves
    on_control(ID_RESET_ROTATIONS);
    const std::array<int, 4> after = plain_bounds(&w, &h);
    // The model's centre follows the pointer: 60 right, 20 down (rows of
    // the picture grow upwards).
    EXPECT_NEAR((after[0] + after[2]) / 2.0 - (before[0] + before[2]) / 2.0, 60.0, 1.5);
    EXPECT_NEAR((after[1] + after[3]) / 2.0 - (before[1] + before[3]) / 2.0, -20.0, 1.5);
    on_control(ID_RESET_VIEW);
    EXPECT_EQ(plain_bounds(&w, &h), before);
}

TEST_F(Viewer, SavePictureWritesTheNextFrameAsTheNextFreeNumberedFile) {
    // An odd width, and the rows of the image library's set-up.
    resize_main_window(300 + 333, 211);
    load("ball.obj", sphere_obj(48, 24, ""));
    app.angle_y = 30.0f;
    for (const char* name : {"brushlume-0001.png", "brushlume-0002.png"}) std::filesystem::remove(name);
    write_file(fixture_dir + "/brushlume-0002.png", "someone else's");
    int w, h;
    const std::vector<uint8_t> shown = plain_frame_picture(&w, &h);
    on_control(ID_SAVE_PICTURE);
    on_display();
    EXPECT_FALSE(app.picture_requested);
    int pw = 0, ph = 0;
    EXPECT_EQ(decode_png_file("brushlume-0001.png", 4, &pw, &ph), shown);
    EXPECT_EQ(pw, 333);
    EXPECT_EQ(ph, 211);
    EXPECT_EQ(app.status.history.back().text, "Picture saved as brushlume-0001.png.");
    on_keyboard('p', 0, 0);
    on_display();
    EXPECT_EQ(app.status.history.back().text, "Picture saved as brushlume-0003.png.") << "0002 is taken";
    EXPECT_EQ(std::filesystem::file_size("brushlume-0002.png"), 14u) << "and left as it was";
    EXPECT_EQ(decode_png_file("brushlume-0003.png", 4, &pw, &ph), shown);
    for (const char* name : {"brushlume-0001.png", "brushlume-0002.png", "brushlume-0003.png"})
        std::filesystem::remove(name);
}

}  // namespace
