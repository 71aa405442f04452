/*
 * Gives the tests one real window and one temporary directory for the whole run, with helpers that
 * rebuild the panel, write files and load models through on_control. The environment's SetUp runs
 * before the tests, and the helpers rely on it: it fills fixture_dir and makes it the working
 * directory, so that a model can be named without a path.
 */
#include "tests/app/app_window.h"

#include <GL/freeglut.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/control_actions.h"
#include "app/panel_view.h"
#include "app/startup.h"

std::string fixture_dir;

void write_file(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(path, std::ios::binary) << text;
}

void reset_panel(ControlCallback dispatch) {
    app.panel->controls.clear();
    app.controls = build_panel_controls(*app.panel, dispatch, quit_program);
}

bool wait_for_panel(const Control* control) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int x, y, w, h;
    do {
        // Gives the refresh a change to act on in each pass of the wait.
        app.panel->revision++;
        panel_view_refresh_if_changed();
        glutMainLoopEvent();
        if (panel_view_item_area(control, &x, &y, &w, &h)) return true;
        usleep(10000);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void reset_still_panel() {
    reset_panel(on_control);
    app.angle_x = app.angle_y = app.angle_z = 0.0f;
    // Must follow reset_panel, which replaces the spinners.
    for (Control* c : {app.controls.rotation_speed_x_spinner, app.controls.rotation_speed_y_spinner,
                       app.controls.rotation_speed_z_spinner})
        set_float_val(c, 0.0f);
}

void load_model_text(const std::string& name, const std::string& obj) {
    write_file(fixture_dir + "/" + name, obj);
    set_text(app.controls.obj_filename_text, name.c_str());
    on_control(ID_LOAD_MODEL);
}

void load_sample_ball_copy() {
    // Overwriting lets more than one test call this; copy_file would otherwise throw on the second
    // call.
    for (const char* name : {"beachball.obj", "beachball.mtl", "beachball.tga"})
        std::filesystem::copy_file(std::string(BRUSHLUME_ASSETS_DIR) + "/" + name, fixture_dir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    set_text(app.controls.obj_filename_text, "beachball.obj");
    on_control(ID_LOAD_MODEL);
}

namespace {

class AppWindow : public ::testing::Environment {
public:
    void SetUp() override {
        // Death tests re-run this binary instead of forking it: a forked
        // child would share the parent's X connection and GL threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        char name[] = "app_tests";
        char* argv[] = {name, nullptr};
        open_main_window(1, argv);

        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char dir[] = "/tmp/brushlume-app-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        fixture_dir = dir;
        ASSERT_EQ(chdir(fixture_dir.c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(fixture_dir); }
};

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// object.
const auto* environment = ::testing::AddGlobalTestEnvironment(new AppWindow);

}  // namespace
