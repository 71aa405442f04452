/*
 * Holds the one application state object and lays out the control panel. build_panel_controls adds
 * rows from top to bottom, so the order of its calls is the order of the panel, and hands back
 * pointers to controls that the panel itself owns. Limits are set before initial values, since the
 * setters clamp to the limits in force. The style section comes last because it is given handles
 * to stroke rows made earlier.
 */
#include "app_state/app_state.h"

#include "control_limits/control_limits.h"

AppState app;

namespace {

// A text row with id -1 and no callback: editing it triggers nothing, and its text is read when a
// button needs it.
Control* edit_text(Panel& p, const char* label, const char* initial) {
    Control* c = add_edittext(p, label, -1, nullptr);
    set_w(c, 250);
    set_text(c, initial);
    return c;
}

Control* float_spinner(Panel& p, const char* label, const ControlLimits& limits) {
    Control* c = add_spinner(p, label, ControlKind::float_spinner, -1, nullptr);
    // Setting limits also clamps the value already held, so the initial value has to follow. It is
    // clamped in turn, which means an initial value outside its limits would be altered silently.
    set_float_limits(c, limits.low, limits.high);
    set_float_val(c, limits.initial);
    set_speed(c, limits.speed);
    return c;
}

}  // namespace

// Building fires no callback, because the setters used for the limits and values never do;
// `dispatch` and `quit` are just stored in the controls.
PanelControls build_panel_controls(Panel& p, ControlCallback dispatch, ControlCallback quit) {
    PanelControls c;
    c.brush_filename_text = edit_text(p, "Brush Image Filename: ", "brush1.tga");
    add_button(p, "Load Brush Image", ID_LOAD_BRUSH, dispatch);
    c.obj_filename_text = edit_text(p, "OBJ Filename: ", "beachball.obj");
    add_button(p, "Load OBJ Model", ID_LOAD_MODEL, dispatch);
    c.avi_filename_text = edit_text(p, "AVI Filename: ", "output.avi");

    c.avi_framerate_spinner = add_spinner(p, "AVI Framerate: ", ControlKind::int_spinner, -1, nullptr);
    // The limits table holds floats, while this spinner's integer calls need the casts.
    set_int_limits(c.avi_framerate_spinner, int(avi_framerate_limits.low), int(avi_framerate_limits.high));
    set_int_val(c.avi_framerate_spinner, int(avi_framerate_limits.initial));
    set_speed(c.avi_framerate_spinner, avi_framerate_limits.speed);

    // An integer spinner that takes its limits and value through the float calls.
    c.avi_length_spinner = add_spinner(p, "AVI Record Length (sec): ", ControlKind::int_spinner, -1, nullptr);
    set_float_limits(c.avi_length_spinner, avi_length_limits.low, avi_length_limits.high);
    set_float_val(c.avi_length_spinner, avi_length_limits.initial);
    set_speed(c.avi_length_spinner, avi_length_limits.speed);

    c.record_button = add_button(p, "Record AVI", ID_RECORD, dispatch);
    // The view's additions share the rows of the panel's own, each beside
    // its kin, so that the column and the status area still fit the
    // default window.
    add_button(p, "Save Picture", ID_SAVE_PICTURE, dispatch)->beside_previous = true;
    // Without a callback, the box has to be polled for its state: int_val is 1 when ticked and 0
    // when not.
    c.render_painterly_checkbox = add_checkbox(p, "Render Painterly", -1, nullptr);
    c.z_up_checkbox = add_checkbox(p, "Z Up", -1, nullptr);
    // beside_previous refers to the control added just before, so a row inserted between these two
    // would change which neighbour this one joins.
    c.z_up_checkbox->beside_previous = true;
    add_separator(p);

    // No limits until a model is loaded; then its extent decides them.
    c.translate_z_spinner = add_spinner(p, "Translate (Z)", ControlKind::float_spinner, -1, nullptr);
    c.rotation_speed_x_spinner = float_spinner(p, "Rotation Speed (X)", rotation_speed_x_limits);
    c.rotation_speed_y_spinner = float_spinner(p, "Rotation Speed (Y)", rotation_speed_y_limits);
    c.rotation_speed_z_spinner = float_spinner(p, "Rotation Speed (Z)", rotation_speed_z_limits);
    // From here two pairs of buttons follow, the second of each marked to sit beside the first.
    // Keep each pair's calls adjacent.
    add_button(p, "Stop Rotating", ID_STOP_ROTATING, dispatch);
    add_button(p, "Frame Model", ID_FRAME_MODEL, dispatch)->beside_previous = true;
    add_button(p, "Reset Rotations", ID_RESET_ROTATIONS, dispatch);
    add_button(p, "Reset View", ID_RESET_VIEW, dispatch)->beside_previous = true;
    add_separator(p);

    // Unlike the other spinners here, this one has an id and a callback, so a user's change of the
    // count is acted on at once.
    c.num_strokes_spinner = add_spinner(p, "Num Strokes", ControlKind::int_spinner, ID_NUM_STROKES, dispatch);
    set_int_limits(c.num_strokes_spinner, int(num_strokes_limits.low), int(num_strokes_limits.high));
    set_int_val(c.num_strokes_spinner, int(num_strokes_limits.initial));
    set_speed(c.num_strokes_spinner, num_strokes_limits.speed);
    c.base_stroke_size_spinner = float_spinner(p, "Base Stroke Size", base_stroke_size_limits);
    c.stroke_growth_spinner = float_spinner(p, "Stroke Growth", stroke_growth_limits);
    c.orient_checkbox = add_checkbox(p, "Orient Along Edges", -1, nullptr);
    c.gradient_threshold_spinner = float_spinner(p, "Gradient Threshold", gradient_threshold_limits);
    add_separator(p);

    // The group is itself a control in the panel's list; the jitter spinner joins it by pointer,
    // not by its place in the list.
    Control* noise = add_panel(p, "Noise Parameters");
    c.xy_jitter_spinner = add_spinner_to_panel(p, noise, "XY Jitter", ControlKind::float_spinner, -1, nullptr);
    set_float_limits(c.xy_jitter_spinner, xy_jitter_limits.low, xy_jitter_limits.high);
    set_float_val(c.xy_jitter_spinner, xy_jitter_limits.initial);
    set_speed(c.xy_jitter_spinner, xy_jitter_limits.speed);
    // Belongs to no group: membership in "Noise Parameters" is given control by control, so
    // nothing has to be closed first.
    add_separator(p);

    // Goes to `quit` instead of `dispatch`, with an id that doubles as the exit status.
    add_button(p, "Quit", ID_QUIT, quit);

    // Passes on the handles of existing rows, so that the style section can work with these same
    // controls and needs no second set. All six must have been created by now.
    StrokeRows rows;
    rows.num_strokes = c.num_strokes_spinner;
    rows.base_stroke_size = c.base_stroke_size_spinner;
    rows.stroke_growth = c.stroke_growth_spinner;
    rows.xy_jitter = c.xy_jitter_spinner;
    rows.orient = c.orient_checkbox;
    rows.gradient_threshold = c.gradient_threshold_spinner;
    // The ids are handed in, which leaves the style section's builder free of this program's
    // numbering.
    StyleControlIds ids;
    ids.choose = ID_CHOOSE_STYLE;
    ids.painter = ID_CHOOSE_PAINTER;
    ids.load = ID_LOAD_STYLE;
    ids.save = ID_SAVE_STYLE;
    c.style = build_style_controls(p, rows, dispatch, ids);
    return c;
}

void get_viewport_area(int* x, int* y, int* width, int* height) {
    // Before the panel exists the area is reported as empty; callers must be ready for a width and
    // height of 0.
    if (!app.panel) {
        *x = *y = *width = *height = 0;
        return;
    }
    get_viewport_area(*app.panel, x, y, width, height);
}
