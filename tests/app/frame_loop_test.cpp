// The frame loop and the panel view, in process, in the program's own window.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "app/panel_view.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "app_state/app_state.h"
#include "tests/app/app_window.h"
#include "tests/app/frame_pictures.h"

namespace {

std::vector<int> fired;
void record_and_act(int id) {
    fired.push_back(id);
    on_control(id);
}

struct FrameLoop : ::testing::Test {
    void SetUp() override {
        reset_panel(record_and_act);
        fired.clear();
        delete app.model;
        app.model = nullptr;
        app.angle_x = app.angle_y = app.angle_z = 0.0f;
        app.frame_counter = 0;
    }
    void load(const char* name, const std::string& obj) {
        write_file(fixture_dir + "/" + name, obj);
        set_text(app.controls.obj_filename_text, name);
        on_control(ID_LOAD_MODEL);
    }
    void still() {
        for (Control* c : {app.controls.rotation_speed_x_spinner, app.controls.rotation_speed_y_spinner,
                           app.controls.rotation_speed_z_spinner})
            set_float_val(c, 0.0f);
    }
    // The centre of the drawing area, as the last frame left it on screen.
    std::vector<unsigned char> centre_pixel() {
        int x, y, w, h;
        get_viewport_area(&x, &y, &w, &h);
        std::vector<unsigned char> rgba(4);
        glReadBuffer(GL_BACK);
        begin_pixel_transfer(4);
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        end_pixel_transfer();
        return rgba;
    }
};

TEST_F(FrameLoop, WithoutAModelFramesAreBlackAndNothingAdvances) {
    for (int i = 0; i < 5; i++) on_display();
    EXPECT_EQ(app.frame_counter, 0);
    EXPECT_EQ(app.angle_x, 0.0f);
    EXPECT_EQ(app.angle_y, 0.0f);
    EXPECT_EQ(centre_pixel(), (std::vector<unsigned char>{0, 0, 0, 255}));
}

TEST_F(FrameLoop, DefaultSpeedsTurnTheModelEveryFrame) {
    load("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    float expected_x = 0.0f, expected_y = 0.0f;
    for (int i = 0; i < 100; i++) {
        on_display();
        expected_x += 0.2f;
        expected_y += 1.0f;
    }
    EXPECT_EQ(app.frame_counter, 100);
    EXPECT_EQ(app.angle_x, expected_x);
    EXPECT_NEAR(app.angle_x, 20.0f, 1e-3f);
    EXPECT_EQ(app.angle_y, 100.0f);
    EXPECT_EQ(app.angle_z, 0.0f);
}

TEST_F(FrameLoop, NearerFacesHideFartherOnesWhateverTheirOrder) {
    // The near square faces the light at the eye; the far one, listed last,
    // is seen edge-on by the light and comes out dark.
    const std::string near_square = "f 1/1/1 2/1/1 3/1/1 4/1/1\n";
    const std::string far_square = "f 5/1/2 6/1/2 7/1/2 8/1/2\n";
    const std::string vertices =
        "v -1 -1 0.5\nv 1 -1 0.5\nv 1 1 0.5\nv -1 1 0.5\n"
        "v -1 -1 -0.5\nv 1 -1 -0.5\nv 1 1 -0.5\nv -1 1 -0.5\nvt 0 0\nvn 0 0 1\nvn 0 1 0\n";
    for (const std::string& faces : {near_square + far_square, far_square + near_square}) {
        SCOPED_TRACE(faces);
        load("squares.obj", vertices + faces);
        still();
        on_display();
        EXPECT_GT(centre_pixel()[0], 120) << "the lit near square, not the dark far one";
    }
}

TEST_F(FrameLoop, TheRecordingStepSeesTheFrameBeforeItIsCounted) {
    load("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    set_int_val(app.controls.avi_framerate_spinner, 1);
    set_float_val(app.controls.avi_length_spinner, 1.0f);
    set_text(app.controls.avi_filename_text, "one.avi");
    on_control(ID_RECORD);
    EXPECT_EQ(app.controls.record_button->label, "STOP Recording");
    on_display();  // frame 0 of a budget of 1: captured
    EXPECT_EQ(app.controls.record_button->label, "STOP Recording");
    EXPECT_TRUE(app.recording);
    on_display();  // frame 1: the movie ends
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    EXPECT_FALSE(app.recording);
    EXPECT_EQ(app.frame_counter, 2);
}

// Events until the panel has drawn its controls, so their places are known
// (a new window is mapped and exposed first).
void click(const Control* control) {
    int x, y, w, h;
    ASSERT_TRUE(panel_view_item_area(control, &x, &y, &w, &h));
    panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x + w / 2, y + h / 2);
    panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + w / 2, y + h / 2);
}

void press_key(unsigned char key) {
    panel_view_key(key, true);
    panel_view_key(key, false);
}

// Double-click a spinner, type into it and press Enter, as a user would.
void type_into(const Control* control, const std::string& keys) {
    int x, y, w, h;
    ASSERT_TRUE(panel_view_item_area(control, &x, &y, &w, &h));
    for (int click = 0; click < 2; click++) {
        panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x + w / 2, y + h / 2);
        panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + w / 2, y + h / 2);
    }
    ASSERT_TRUE(panel_view_takes_keys()) << "a double-click opens the spinner for typing";
    for (char key : keys) {
        panel_view_key(static_cast<unsigned char>(key), true);
        panel_view_key(static_cast<unsigned char>(key), false);
    }
}

TEST_F(FrameLoop, ATypedSpinnerValueTakesEffectOnceWhenEntered) {
    load("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    fired.clear();
    ASSERT_TRUE(wait_for_panel(app.controls.num_strokes_spinner));
    type_into(app.controls.num_strokes_spinner, "3000");
    EXPECT_TRUE(fired.empty()) << "nothing is seeded while the number is typed";
    panel_view_key('\r', true);
    panel_view_key('\r', false);
    EXPECT_EQ(fired, std::vector<int>{ID_NUM_STROKES});
    EXPECT_EQ(get_int_val(app.controls.num_strokes_spinner), 3000);
    EXPECT_EQ(app.model->anchor_count, 3000);
    EXPECT_FALSE(panel_view_takes_keys());

    usleep(400000);  // past the double-click time, so the next clicks are a pair of their own
    type_into(app.controls.num_strokes_spinner, "99999\r");
    EXPECT_EQ(get_int_val(app.controls.num_strokes_spinner), 20000) << "typed values are clamped";
}

// The panel's own typing filtered keys ("1e30" became 130, "3,5" 35) and
// wrapped 2147483648 round to the lowest int.
TEST_F(FrameLoop, TypedNumberNotReadWhole) {
    struct Case {
        Control* control;
        const char* keys;  // after the field opens with its value selected
        float expected;
    } cases[] = {
        {app.controls.num_strokes_spinner, "1e30\r", 20000},
        {app.controls.num_strokes_spinner, "2147483648\r", 20000},
        {app.controls.num_strokes_spinner, "-2147483649\r", 50},
        {app.controls.num_strokes_spinner, "2,5e3\r", 2500},
        {app.controls.rotation_speed_x_spinner, "3,5\r", 3.5f},
        {app.controls.rotation_speed_x_spinner, "12abc\r", 3.5f},  // not a number: the value stays
        {app.controls.rotation_speed_x_spinner, "7\x1b", 3.5f},      // Escape puts the field back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->label + " <- " + c.keys);
        usleep(400000);  // past the double-click time, so the next clicks are a pair of their own
        ASSERT_TRUE(wait_for_panel(c.control));
        fired.clear();
        type_into(c.control, c.keys);
        EXPECT_FALSE(panel_view_takes_keys()) << "the field is left";
        app.panel->revision++;
        panel_view_refresh_if_changed();
        glutMainLoopEvent();
        EXPECT_EQ(get_float_val(c.control), c.expected);
    }
    EXPECT_EQ(fired, std::vector<int>{}) << "the last cases change nothing";
}

TEST_F(FrameLoop, EnterInAFileNameLoadsItAsItsButtonDoes) {
    write_file(fixture_dir + "/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    set_text(app.controls.obj_filename_text, "tri.obj");
    set_text(app.controls.brush_filename_text, "missing.tga");
    ASSERT_TRUE(wait_for_panel(app.controls.obj_filename_text));

    click(app.controls.obj_filename_text);
    ASSERT_TRUE(panel_view_takes_keys());
    press_key('\r');
    EXPECT_EQ(fired, std::vector<int>{ID_LOAD_MODEL});
    ASSERT_NE(app.model, nullptr);
    EXPECT_EQ(app.model->face_count, 1);
    EXPECT_FALSE(panel_view_takes_keys()) << "Enter leaves the field";

    fired.clear();
    click(app.controls.brush_filename_text);
    press_key('\r');
    EXPECT_EQ(fired, std::vector<int>{ID_LOAD_BRUSH});
    EXPECT_EQ(app.status.history.back().text, "Could not load image missing.tga!");

    // The movie's name has no button to press.
    fired.clear();
    click(app.controls.avi_filename_text);
    press_key('\r');
    EXPECT_TRUE(fired.empty());

    // The style's file name, in the "Style" section once it is open, in a
    // window tall enough to show it.
    resize_main_window(800, 1000);
    set_int_val(app.controls.style.section, 1);
    set_text(app.controls.style.style_filename_text, "missing.toml");
    ASSERT_TRUE(wait_for_panel(app.controls.style.style_filename_text));
    click(app.controls.style.style_filename_text);
    press_key('\r');
    EXPECT_EQ(fired, std::vector<int>{ID_LOAD_STYLE});
    EXPECT_EQ(app.status.history.back().text, "Style file missing.toml cannot be read");
    set_int_val(app.controls.style.section, 0);
    resize_main_window(800, 600);
}

TEST_F(FrameLoop, ShiftMakesASpinnerDragTenTimesFaster) {
    Control* strokes = app.controls.num_strokes_spinner;
    ASSERT_TRUE(wait_for_panel(strokes));
    int x, y, w, h;
    ASSERT_TRUE(panel_view_item_area(strokes, &x, &y, &w, &h));
    auto drag = [&](int pixels) {
        panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x + w / 2, y + h / 2);
        panel_view_motion(x + w / 2 + pixels, y + h / 2);
        panel_view_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + w / 2 + pixels, y + h / 2);
        usleep(400000);  // past the double-click time: the next press starts a drag, not typing
    };
    drag(40);
    EXPECT_EQ(get_int_val(strokes), 1250 + 40);
    panel_view_special_key(GLUT_KEY_SHIFT_L, true);
    drag(40);
    EXPECT_EQ(get_int_val(strokes), 1250 + 40 + 400);
    panel_view_special_key(GLUT_KEY_SHIFT_L, false);
    drag(-40);
    EXPECT_EQ(get_int_val(strokes), 1250 + 400);
}

TEST_F(FrameLoop, FramesAreTimedAndPaintingWithoutABrushGivesTheHint) {
    load("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    if (app.brush_texture != 0) glDeleteTextures(1, &app.brush_texture);
    app.brush_texture = 0;
    set_int_val(app.controls.render_painterly_checkbox, 1);
    app.status.frame_rate = FrameRate();
    const unsigned long long start = glutGet(GLUT_ELAPSED_TIME);
    int frames = 0;
    while (glutGet(GLUT_ELAPSED_TIME) - start < 1300 || frames < 3) {
        on_display();
        frames++;
    }
    const double seconds = (glutGet(GLUT_ELAPSED_TIME) - start) / 1000.0;
    EXPECT_TRUE(app.status.brush_hint);
    ASSERT_TRUE(app.status.frame_rate.measured);
    // At least one whole window of about a second lies in the run.
    EXPECT_GT(app.status.frame_rate.per_second, 0.5 * frames / seconds);
    EXPECT_LT(app.status.frame_rate.per_second, 2.0 * frames / seconds);
    EXPECT_GT(app.status.frame_rate.last_frame_ms, 0.0);

    set_int_val(app.controls.render_painterly_checkbox, 0);
    on_display();
    EXPECT_FALSE(app.status.brush_hint);
}

}  // namespace
