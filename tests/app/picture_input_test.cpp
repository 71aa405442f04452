// The mouse in the picture and the spinners' hints: the arithmetic on its
// own, then through the window's handlers, as GLUT calls them.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include "app/control_actions.h"
#include "app_input/control_hints.h"
#include "app_input/picture_drag.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "tests/app/app_window.h"

namespace {

// The drag keeps the last pointer position, and each drag_to returns only the turn since that
// position, then moves it on. Horizontal motion turns about y and vertical motion about x. Window
// y grows downward, so moving up from 200 to 190 gives a negative turn of -10 pixels.
TEST(PictureDrag, MotionTurnsByAFixedAnglePerPixelOnlyWhileDragging) {
    PictureDrag drag;
    DragTurn turn = drag_to(drag, 50, 50);
    EXPECT_EQ(turn.about_x, 0.0f) << "no drag, no turn";
    EXPECT_EQ(turn.about_y, 0.0f);

    begin_drag(drag, 100, 200);
    turn = drag_to(drag, 100, 200);
    EXPECT_EQ(turn.about_x, 0.0f) << "a press without motion turns nothing";
    EXPECT_EQ(turn.about_y, 0.0f);
    turn = drag_to(drag, 130, 190);  // right and up
    EXPECT_EQ(turn.about_y, 30 * drag_degrees_per_pixel);
    EXPECT_EQ(turn.about_x, -10 * drag_degrees_per_pixel);
    // Measured from (130, 190): 120 - 130 = -10 across and 204 - 190 = 14 down. Measured from the
    // press at (100, 200) it would be 20 and 4.
    turn = drag_to(drag, 120, 204);  // from the last position, not the press
    EXPECT_EQ(turn.about_y, -10 * drag_degrees_per_pixel);
    EXPECT_EQ(turn.about_x, 14 * drag_degrees_per_pixel);
    end_drag(drag);
    turn = drag_to(drag, 400, 400);
    EXPECT_EQ(turn.about_x, 0.0f);
    EXPECT_EQ(turn.about_y, 0.0f);
}

// One notch is a fortieth of the range: over 0 to 8 that is 0.2, so 5 goes to 4.8, and ten notches
// take it to 3. The result is then held within the limits: 7.9 + 0.6 stops at 8. An empty range
// gives a step of 0.
TEST(PictureDrag, TheWheelMovesTranslateByAShareOfItsRangeWithinIt) {
    struct Case {
        float value, low, high;
        int notches;
        float expected;
    } cases[] = {
        {5.0f, 0.0f, 8.0f, 1, 4.8f},    // away: nearer
        {5.0f, 0.0f, 8.0f, -1, 5.2f},   // toward: farther
        {5.0f, 0.0f, 8.0f, 10, 3.0f},
        {0.1f, 0.0f, 8.0f, 1, 0.0f},    // held at the near limit
        {7.9f, 0.0f, 8.0f, -3, 8.0f},   // and at the far one
        {1.0f, 1.0f, 1.0f, 1, 1.0f},    // an empty range
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wheel_translate(c.value, c.low, c.high, c.notches), c.expected)
            << c.value << " " << c.notches;
}

// Int limits print as whole numbers and float limits with three decimals. A spinner whose limits
// were never set says so instead of printing a range.
TEST(ControlHints, ASpinnersLimitsAsItShowsItsValue) {
    Panel panel;
    Control* strokes = add_spinner(panel, "Num Strokes", ControlKind::int_spinner, -1, nullptr);
    set_int_limits(strokes, 50, 20000);
    Control* speed = add_spinner(panel, "Rotation Speed (X)", ControlKind::float_spinner, -1, nullptr);
    set_float_limits(speed, -10.0f, 10.0f);
    Control* translate = add_spinner(panel, "Translate (Z)", ControlKind::float_spinner, -1, nullptr);
    EXPECT_EQ(spinner_hint_text(*strokes), "Limits: 50 to 20000\nDrag with Shift held: 10x faster");
    EXPECT_EQ(spinner_hint_text(*speed), "Limits: -10.000 to 10.000\nDrag with Shift held: 10x faster");
    EXPECT_EQ(spinner_hint_text(*translate), "No limits\nDrag with Shift held: 10x faster");
}

// The angles and the model live in the global app and outlast a test, so both are cleared here:
// the drag test compares absolute angles, and the wheel test begins with no model.
struct PictureMouse : ::testing::Test {
    void SetUp() override {
        reset_panel(on_control);
        delete app.model;
        app.model = nullptr;
        app.angle_x = app.angle_y = app.angle_z = 0.0f;
    }
};

TEST_F(PictureMouse, ALeftDragTurnsTheModelAndAClickDoesNot) {
    on_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 300);
    on_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 200, 300);
    EXPECT_EQ(app.angle_x, 0.0f);
    EXPECT_EQ(app.angle_y, 0.0f);

    // Two motions add up in the app's angles: 20 + 20 pixels across, and 0 - 10 vertically.
    on_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 300);
    on_motion(220, 300);
    on_motion(240, 290);
    on_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 240, 290);
    EXPECT_EQ(app.angle_y, 40 * drag_degrees_per_pixel);
    EXPECT_EQ(app.angle_x, -10 * drag_degrees_per_pixel);
    on_motion(500, 500);  // the button is up
    EXPECT_EQ(app.angle_y, 40 * drag_degrees_per_pixel);

    // Other buttons do not drag.
    on_mouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    on_motion(100, 100);
    on_mouse(GLUT_RIGHT_BUTTON, GLUT_UP, 100, 100);
    EXPECT_EQ(app.angle_y, 40 * drag_degrees_per_pixel);
}

TEST_F(PictureMouse, TheWheelMovesTranslateThroughItsControl) {
    Control* translate = app.controls.translate_z_spinner;
    on_mouse(3, GLUT_DOWN, 10, 10);
    EXPECT_EQ(get_float_val(translate), 0.0f) << "no model, no limits: nothing to move";

    // A square of extent 4: limits 0 to 8, at 5.
    write_file(fixture_dir + "/tall.obj",
               "v -1 -1 0\nv 1 -1 0\nv 1 3 0\nv -1 3 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n");
    set_text(app.controls.obj_filename_text, "tall.obj");
    on_control(ID_LOAD_MODEL);
    // Read after the load, so that only the wheel's own change can raise it.
    const unsigned revision = app.panel->revision;
    // GLUT reports the wheel as buttons 3 and 4, each notch as a press and a release. Were the
    // release counted too, the value would be 4.6, not 4.8.
    on_mouse(3, GLUT_DOWN, 10, 10);
    on_mouse(3, GLUT_UP, 10, 10);  // one notch is one press
    EXPECT_FLOAT_EQ(get_float_val(translate), 4.8f);
    EXPECT_GT(app.panel->revision, revision) << "changed through the control, so the panel shows it";
    // A hundred notches of 0.2 make 20, more than the whole range of 8, so each loop must end
    // exactly on a limit.
    for (int i = 0; i < 100; ++i) on_mouse(4, GLUT_DOWN, 10, 10);
    EXPECT_EQ(get_float_val(translate), 8.0f);
    for (int i = 0; i < 100; ++i) on_mouse(3, GLUT_DOWN, 10, 10);
    EXPECT_EQ(get_float_val(translate), 0.0f);
    EXPECT_EQ(app.angle_x, 0.0f) << "the wheel turns nothing";
}

}  // namespace
