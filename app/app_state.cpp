/*
 * Defines the globals that the callbacks and the frame loop share, and fills the control column
 * that feeds them. build_panel_controls creates the controls in the order they appear and stores
 * handles in the globals. A control added with id -1 and no callback reports no edits, so its
 * value has to be read through its handle when it is needed. The handles are null until that call,
 * so it must run before anything reads a control. get_viewport_area may be called earlier, since
 * it checks for a missing panel.
 */
#include "app/app_state.h"

#include "app/control_limits.h"

int main_window = 0;
Panel* panel = nullptr;
MeshModel* model = nullptr;
unsigned brush_texture = 0;
float angle_x = 0.0f;
float angle_y = 0.0f;
float angle_z = 0.0f;
int frame_counter = 0;
bool recording = false;

Control* brush_filename_text = nullptr;
Control* obj_filename_text = nullptr;
Control* avi_filename_text = nullptr;
Control* avi_framerate_spinner = nullptr;
Control* avi_length_spinner = nullptr;
Control* record_button = nullptr;
Control* render_painterly_checkbox = nullptr;
Control* translate_z_spinner = nullptr;
Control* rotation_speed_x_spinner = nullptr;
Control* rotation_speed_y_spinner = nullptr;
Control* rotation_speed_z_spinner = nullptr;
Control* num_strokes_spinner = nullptr;
Control* base_stroke_size_spinner = nullptr;
Control* stroke_growth_spinner = nullptr;
Control* orient_checkbox = nullptr;
Control* gradient_threshold_spinner = nullptr;
Control* xy_jitter_spinner = nullptr;

namespace {

// The text takes effect only when something reads it through the returned handle, as
// load_brush_image does once its button is pressed.
Control* edit_text(Panel& p, const char* label, const char* initial) {
    Control* c = add_edittext(p, label, -1, nullptr);
    set_w(c, 250);
    set_text(c, initial);
    return c;
}

// Fits only a spinner that holds a float, sits directly on the panel and needs no callback. The
// spinners that differ in one of these points are set up step by step below.
Control* float_spinner(Panel& p, const char* label, const ControlLimits& limits) {
    Control* c = add_spinner(p, label, ControlKind::float_spinner, -1, nullptr);
    set_float_limits(c, limits.low, limits.high);
    set_float_val(c, limits.initial);
    set_speed(c, limits.speed);
    return c;
}

}  // namespace

// Works on the panel passed in and leaves the global `panel` alone. A second call overwrites the
// handles, which then refer to the controls built last.
void build_panel_controls(Panel& p, ControlCallback dispatch, ControlCallback quit) {
    brush_filename_text = edit_text(p, "Brush Image Filename: ", "brush1.tga");
    add_button(p, "Load Brush Image", ID_LOAD_BRUSH, dispatch);
    obj_filename_text = edit_text(p, "OBJ Filename: ", "beachball.obj");
    add_button(p, "Load OBJ Model", ID_LOAD_MODEL, dispatch);
    avi_filename_text = edit_text(p, "AVI Filename: ", "output.avi");

    avi_framerate_spinner = add_spinner(p, "AVI Framerate: ", ControlKind::int_spinner, -1, nullptr);
    // int() cuts toward zero, so a limit of 2.5 would act as 2.
    set_int_limits(avi_framerate_spinner, int(avi_framerate_limits.low), int(avi_framerate_limits.high));
    set_int_val(avi_framerate_spinner, int(avi_framerate_limits.initial));
    set_speed(avi_framerate_spinner, avi_framerate_limits.speed);

    // An integer spinner that takes its limits and value through the float calls.
    avi_length_spinner = add_spinner(p, "AVI Record Length (sec): ", ControlKind::int_spinner, -1, nullptr);
    set_float_limits(avi_length_spinner, avi_length_limits.low, avi_length_limits.high);
    set_float_val(avi_length_spinner, avi_length_limits.initial);
    set_speed(avi_length_spinner, avi_length_limits.speed);

    // The load buttons' handles are dropped, but this one is kept because the button's label
    // changes while a movie is recorded.
    record_button = add_button(p, "Record AVI", ID_RECORD, dispatch);
    render_painterly_checkbox = add_checkbox(p, "Render Painterly", -1, nullptr);
    add_separator(p);

    // No limits until a model is loaded; then its extent decides them.
    translate_z_spinner = add_spinner(p, "Translate (Z)", ControlKind::float_spinner, -1, nullptr);
    rotation_speed_x_spinner = float_spinner(p, "Rotation Speed (X)", rotation_speed_x_limits);
    rotation_speed_y_spinner = float_spinner(p, "Rotation Speed (Y)", rotation_speed_y_limits);
    rotation_speed_z_spinner = float_spinner(p, "Rotation Speed (Z)", rotation_speed_z_limits);
    add_button(p, "Stop Rotating", ID_STOP_ROTATING, dispatch);
    add_button(p, "Reset Rotations", ID_RESET_ROTATIONS, dispatch);
    add_separator(p);

    // Needs a callback, unlike the other spinners, because a new count has to reseed the loaded
    // model's strokes at once.
    num_strokes_spinner = add_spinner(p, "Num Strokes", ControlKind::int_spinner, ID_NUM_STROKES, dispatch);
    set_int_limits(num_strokes_spinner, int(num_strokes_limits.low), int(num_strokes_limits.high));
    set_int_val(num_strokes_spinner, int(num_strokes_limits.initial));
    set_speed(num_strokes_spinner, num_strokes_limits.speed);
    base_stroke_size_spinner = float_spinner(p, "Base Stroke Size", base_stroke_size_limits);
    stroke_growth_spinner = float_spinner(p, "Stroke Growth", stroke_growth_limits);
    orient_checkbox = add_checkbox(p, "Orient Along Edges", -1, nullptr);
    gradient_threshold_spinner = float_spinner(p, "Gradient Threshold", gradient_threshold_limits);
    add_separator(p);

    Control* noise = add_panel(p, "Noise Parameters");
    // Has the group as its parent, which float_spinner has no parameter for, so the same setup is
    // written out here.
    xy_jitter_spinner = add_spinner_to_panel(p, noise, "XY Jitter", ControlKind::float_spinner, -1, nullptr);
    set_float_limits(xy_jitter_spinner, xy_jitter_limits.low, xy_jitter_limits.high);
    set_float_val(xy_jitter_spinner, xy_jitter_limits.initial);
    set_speed(xy_jitter_spinner, xy_jitter_limits.speed);
    add_separator(p);

    // on_control has no case for ID_QUIT and would ignore it, so `quit` must recognise the id
    // itself.
    add_button(p, "Quit", ID_QUIT, quit);
}

void get_viewport_area(int* x, int* y, int* width, int* height) {
    // Without a panel the area is empty, so a caller that divides by the height has to allow for
    // 0.
    if (!panel) {
        *x = *y = *width = *height = 0;
        return;
    }
    // The extra Panel argument selects the other overload, so this is not a recursion.
    get_viewport_area(*panel, x, y, width, height);
}
