// The control actions and keys, in process, in a real GLUT window with the
// panel docked beside it.
#include <gtest/gtest.h>

#include <string>

#include "app/control_actions.h"
#include "base/report.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "tests/app/app_window.h"

namespace {

// Each test starts with freshly built controls wired to on_control and two small OBJ files in
// fixture_dir. The rest of app is not reset here, so angles or a model left by an earlier test
// remain, and a test that checks angles sets them first.
struct ControlActions : ::testing::Test {
    void SetUp() override {
        reset_panel(on_control);
        // A unit square in z = 0 spanning x in [-1, 1] and y in [-1, 3]: extent 4.
        write_file(fixture_dir + "/tall.obj",
                   "v -1 -1 0\nv 1 -1 0\nv 1 3 0\nv -1 3 0\nvt 0 0\nvn 0 0 1\n"
                   "f 1/1/1 2/1/1 3/1/1 4/1/1\n");
        // The legs are 0.5 long, so the extent is 0.5, far enough from the tall model's 4 to show
        // that a second load recomputes the range.
        write_file(fixture_dir + "/small.obj", "v 0 0 0\nv 0.5 0 0\nv 0 0.5 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    }
};

// The translate spinner follows the extent: high end 2 x extent, starting value 1.25 x extent,
// speed extent / 8. Extent 4 gives 8, 5 and 0.5; extent 0.5 gives a high end of 1 and a start of
// 0.625. These values are exact in binary, so plain equality holds.
TEST_F(ControlActions, LoadingAModelSeedsItAndSetsTranslateFromItsExtent) {
    set_text(app.controls.obj_filename_text, "tall.obj");
    // Set before the load, because loading seeds as many anchors as the spinner holds at that
    // moment.
    set_int_val(app.controls.num_strokes_spinner, 60);
    on_control(ID_LOAD_MODEL);
    ASSERT_NE(app.model, nullptr);
    EXPECT_EQ(app.model->face_count, 1);
    EXPECT_EQ(app.model->anchor_count, 60);
    EXPECT_EQ(app.model->extent(), 4.0f);
    EXPECT_EQ(app.controls.translate_z_spinner->limit_low, 0.0f);
    EXPECT_EQ(app.controls.translate_z_spinner->limit_high, 8.0f);
    EXPECT_EQ(get_float_val(app.controls.translate_z_spinner), 5.0f);
    EXPECT_EQ(app.controls.translate_z_spinner->speed, 0.5f);
    const ModelStatus& shown = app.status.model;
    EXPECT_TRUE(shown.loaded);
    EXPECT_EQ(shown.file_name, "tall.obj");
    EXPECT_EQ(shown.vertex_count, 4);
    EXPECT_EQ(shown.face_count, 1);
    EXPECT_EQ(shown.stroke_count, 60);

    // A second load replaces the record and resets the range to the new
    // extent, keeping the angles.
    app.angle_y = 42.0f;
    set_text(app.controls.obj_filename_text, "small.obj");
    on_control(ID_LOAD_MODEL);
    EXPECT_EQ(app.model->face_count, 1);
    EXPECT_EQ(app.model->extent(), 0.5f);
    EXPECT_EQ(app.controls.translate_z_spinner->limit_high, 1.0f);
    EXPECT_EQ(get_float_val(app.controls.translate_z_spinner), 0.625f);
    EXPECT_EQ(app.angle_y, 42.0f);

    EXPECT_EQ(app.status.model.file_name, "small.obj");
    EXPECT_EQ(app.status.model.vertex_count, 3);

    // The new count reaches the model already loaded through its own action, with no reload.
    set_int_val(app.controls.num_strokes_spinner, 75);
    on_control(ID_NUM_STROKES);
    EXPECT_EQ(app.model->anchor_count, 75);
    EXPECT_EQ(app.status.model.stroke_count, 75);
}

TEST_F(ControlActions, StopAndResetTouchOnlyTheirOwnState) {
    app.angle_x = 10.0f;
    app.angle_y = 20.0f;
    app.angle_z = 30.0f;
    on_control(ID_STOP_ROTATING);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_x_spinner), 0.0f);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_y_spinner), 0.0f);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_z_spinner), 0.0f);
    EXPECT_EQ(app.angle_x, 10.0f) << "stopping keeps the angles";
    // A nonzero speed is needed here: after the stop all three are 0, and a reset that also
    // cleared them would go unnoticed.
    set_float_val(app.controls.rotation_speed_y_spinner, 1.0f);
    on_control(ID_RESET_ROTATIONS);
    EXPECT_EQ(app.angle_x, 0.0f);
    EXPECT_EQ(app.angle_y, 0.0f);
    EXPECT_EQ(app.angle_z, 0.0f);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_y_spinner), 1.0f) << "resetting keeps the speeds";
    on_control(12345);  // unknown ids do nothing
}

// The three angles start at different values and are set again for each key, since the key before
// may have moved one: 'f' takes x from 5 to 4 and leaves y at 7. The rows with 0, 0 show that
// upper-case letters and an unbound letter change nothing.
TEST_F(ControlActions, NudgeKeysChangeOnlyTheirOwnAngle) {
    struct Case {
        unsigned char key;
        float dx, dy;
    } cases[] = {{'d', 1, 0}, {'f', -1, 0}, {'e', 0, 1}, {'g', 0, -1}, {'D', 0, 0}, {'E', 0, 0}, {'x', 0, 0}};
    for (const Case& c : cases) {
        app.angle_x = 5.0f;
        app.angle_y = 7.0f;
        app.angle_z = 9.0f;
        on_keyboard(c.key, 0, 0);
        EXPECT_EQ(app.angle_x, 5.0f + c.dx) << c.key;
        EXPECT_EQ(app.angle_y, 7.0f + c.dy) << c.key;
        EXPECT_EQ(app.angle_z, 9.0f) << c.key;
    }
}

// EXPECT_EXIT runs its statement in a child process, so the quit ends the child and the next check
// still runs here. 27 is Escape.
TEST_F(ControlActions, QuitKeysEndTheProcessWithStatus0) {
    EXPECT_EXIT(on_keyboard('q', 0, 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(on_keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(quit_program(0), ::testing::ExitedWithCode(0), "");
}

TEST_F(ControlActions, BrushLoadReportsAndAFailureLeavesNoBrush) {
    // A 2 x 2 uncompressed 32-bit TGA.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 8;
    // Four pixels of 4 bytes follow the 18-byte header, 34 bytes in all.
    tga += std::string(16, '\xff');
    write_file(fixture_dir + "/dab.tga", tga);

    set_text(app.controls.brush_filename_text, "dab.tga");
    begin_report_capture();
    load_brush_image();
    EXPECT_EQ(end_report_capture().out, "Image dab.tga loaded.\n");
    EXPECT_NE(app.brush_texture, 0u);
    ASSERT_FALSE(app.status.history.empty());
    EXPECT_EQ(app.status.history.back().text, "Image dab.tga loaded.");
    EXPECT_FALSE(app.status.history.back().failure);

    // Missing, cut short after its header, or empty: refused with one line.
    write_file(fixture_dir + "/cut.tga", tga.substr(0, 20));
    write_file(fixture_dir + "/empty.tga", "");
    // The first pass starts with the texture of dab.tga still set, so its 0 proves that a failure
    // drops the old brush. cut.tga keeps the header and 2 of the 16 pixel bytes.
    for (const char* name : {"missing.tga", "cut.tga", "empty.tga"}) {
        set_text(app.controls.brush_filename_text, name);
        begin_report_capture();
        on_control(ID_LOAD_BRUSH);
        EXPECT_EQ(end_report_capture().out, std::string("Could not load image ") + name + "!\n");
        EXPECT_EQ(app.brush_texture, 0u) << "a failed load leaves no brush, not the previous one";
        // The status area tells it as a failure, kept until the next line.
        EXPECT_EQ(app.status.history.back().text, std::string("Could not load image ") + name + "!");
        EXPECT_TRUE(app.status.history.back().failure);
    }
}

// The pattern is matched against the child's standard error, with the dots escaped to match
// literally.
TEST_F(ControlActions, MissingModelFileEndsTheProcessWithStatus10) {
    set_text(app.controls.obj_filename_text, "nowhere.obj");
    EXPECT_EXIT(on_control(ID_LOAD_MODEL), ::testing::ExitedWithCode(10),
                "File \\./nowhere\\.obj could not be opened!");
}

}  // namespace
