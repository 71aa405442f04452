/*
 * Defines the one global app object, fills the control panel and tells where the drawing area
 * lies. build_panel_controls makes the rows in the order of its calls and returns pointers to the
 * controls it stores in PanelControls. get_viewport_area goes through app, so its answer depends
 * on whether app.panel is set.
 */
#include "state/app_state.h"

AppState app;

namespace {

// The row gets id -1 and a null callback, so the program learns its text by reading the control
// through the returned pointer.
Control* edit_text(Panel& p, const char* label, const char* initial) {
    Control* c = add_edittext(p, label, -1, nullptr);
    set_w(c, 250);
    set_text(c, initial);
    return c;
}

// Every caller passes an initial value inside low to high, such as 0.15 in 0 to 1, so the row
// starts with that value even if setting it clamps.
Control* float_spinner(Panel& p, const char* label, float low, float high, float initial, float speed) {
    Control* c = add_spinner(p, label, ControlKind::float_spinner, -1, nullptr);
    set_float_limits(c, low, high);
    set_float_val(c, initial);
    set_speed(c, speed);
    return c;
}

}  // namespace

// Quit alone gets the quit callback; the other buttons report their ids to dispatch.
PanelControls build_panel_controls(Panel& p, ControlCallback dispatch, ControlCallback quit) {
    PanelControls c;
    c.brush_filename_text = edit_text(p, "Brush Image Filename: ", "brush1.tga");
    add_button(p, "Load Brush Image", ID_LOAD_BRUSH, dispatch);
    c.obj_filename_text = edit_text(p, "OBJ Filename: ", "beachball.obj");
    add_button(p, "Load OBJ Model", ID_LOAD_MODEL, dispatch);
    c.avi_filename_text = edit_text(p, "AVI Filename: ", "output.avi");

    c.avi_framerate_spinner = add_spinner(p, "AVI Framerate: ", ControlKind::int_spinner, -1, nullptr);
    set_int_limits(c.avi_framerate_spinner, 1, 30);
    set_int_val(c.avi_framerate_spinner, 15);
    set_speed(c.avi_framerate_spinner, 1.0f);

    // An integer spinner that takes its limits and value through the float calls.
    c.avi_length_spinner = add_spinner(p, "AVI Record Length (sec): ", ControlKind::int_spinner, -1, nullptr);
    set_float_limits(c.avi_length_spinner, 1.0f, 30.0f);
    set_float_val(c.avi_length_spinner, 5.0f);
    set_speed(c.avi_length_spinner, 1.0f);

    c.record_button = add_button(p, "Record AVI", ID_RECORD, dispatch);
    c.render_painterly_checkbox = add_checkbox(p, "Render Painterly", -1, nullptr);
    add_separator(p);

    // No limits until a model is loaded; then its extent decides them.
    c.translate_z_spinner = add_spinner(p, "Translate (Z)", ControlKind::float_spinner, -1, nullptr);
    c.rotation_speed_x_spinner = float_spinner(p, "Rotation Speed (X)", -10.0f, 10.0f, 0.2f, 0.5f);
    c.rotation_speed_y_spinner = float_spinner(p, "Rotation Speed (Y)", -10.0f, 10.0f, 1.0f, 0.5f);
    c.rotation_speed_z_spinner = float_spinner(p, "Rotation Speed (Z)", -10.0f, 10.0f, 0.0f, 0.5f);
    add_button(p, "Stop Rotating", ID_STOP_ROTATING, dispatch);
    add_button(p, "Reset Rotations", ID_RESET_ROTATIONS, dispatch);
    add_separator(p);

    // The one spinner with an id and a callback: a new count is reported to dispatch, while the
    // other spinners have to be read.
    c.num_strokes_spinner = add_spinner(p, "Num Strokes", ControlKind::int_spinner, ID_NUM_STROKES, dispatch);
    set_int_limits(c.num_strokes_spinner, 50, 20000);
    set_int_val(c.num_strokes_spinner, 1250);
    set_speed(c.num_strokes_spinner, 1.0f);
    c.base_stroke_size_spinner = float_spinner(p, "Base Stroke Size", 0.0f, 1.0f, 0.15f, 0.5f);
    c.stroke_growth_spinner = float_spinner(p, "Stroke Growth", 0.0f, 2.0f, 0.5f, 0.5f);
    c.orient_checkbox = add_checkbox(p, "Orient Along Edges", -1, nullptr);
    c.gradient_threshold_spinner = float_spinner(p, "Gradient Threshold", 0.0f, 255.0f, 5.0f, 1.0f);
    add_separator(p);

    // The jitter spinner sits inside this inner panel, so it cannot be made by float_spinner,
    // which adds its row to p itself.
    Control* noise = add_panel(p, "Noise Parameters");
    c.xy_jitter_spinner = add_spinner_to_panel(p, noise, "XY Jitter", ControlKind::float_spinner, -1, nullptr);
    set_float_limits(c.xy_jitter_spinner, 0.0f, 10.0f);
    set_float_val(c.xy_jitter_spinner, 0.02f);
    set_speed(c.xy_jitter_spinner, 0.5f);
    add_separator(p);

    add_button(p, "Quit", ID_QUIT, quit);
    return c;
}

// Without a panel all four outputs become 0, so callers never read unset values but must expect a
// height of 0 before dividing by it.
void get_viewport_area(int* x, int* y, int* width, int* height) {
    if (!app.panel) {
        *x = *y = *width = *height = 0;
        return;
    }
    get_viewport_area(*app.panel, x, y, width, height);
}
