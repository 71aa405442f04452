// The application's state, the callback ids and the handles of the panel's
// controls: the bottom layer, which every part of the program that acts on
// the panel or the loaded model reads.  No GL.  Everything runs on the GLUT
// loop's one thread.
#pragma once

#include "app_state/panel.h"
#include "app_state/style_controls.h"
#include "status_area/status_record.h"

class MeshModel;

// Callback ids handed to on_control.
constexpr int ID_LOAD_BRUSH = 100;
constexpr int ID_LOAD_MODEL = 101;
constexpr int ID_NUM_STROKES = 102;
constexpr int ID_STOP_ROTATING = 103;
constexpr int ID_RECORD = 104;
constexpr int ID_RESET_ROTATIONS = 105;
constexpr int ID_CHOOSE_STYLE = 106;  // the "Style" choice of the "Style" section
constexpr int ID_LOAD_STYLE = 107;    // "Load Style"
constexpr int ID_SAVE_STYLE = 108;    // "Save Style"
// The view's buttons.
constexpr int ID_FRAME_MODEL = 109;
constexpr int ID_RESET_VIEW = 110;
constexpr int ID_SAVE_PICTURE = 111;
constexpr int ID_CHOOSE_PAINTER = 112;  // the "Painter" choice of the "Style" section
// "Quit"'s id, which its callback uses as the exit status.
constexpr int ID_QUIT = 0;

// Handles of the panel's controls, named after their labels, as
// build_panel_controls returns them.
struct PanelControls {
    Control* brush_filename_text = nullptr;        // "Brush Image Filename: "
    Control* obj_filename_text = nullptr;          // "OBJ Filename: "
    Control* avi_filename_text = nullptr;          // "AVI Filename: "
    Control* avi_framerate_spinner = nullptr;      // "AVI Framerate: "
    Control* avi_length_spinner = nullptr;         // "AVI Record Length (sec): "
    Control* record_button = nullptr;              // "Record AVI" / "STOP Recording"
    Control* render_painterly_checkbox = nullptr;  // "Render Painterly"
    Control* translate_z_spinner = nullptr;        // "Translate (Z)"
    Control* rotation_speed_x_spinner = nullptr;   // "Rotation Speed (X)"
    Control* rotation_speed_y_spinner = nullptr;   // "Rotation Speed (Y)"
    Control* rotation_speed_z_spinner = nullptr;   // "Rotation Speed (Z)"
    Control* num_strokes_spinner = nullptr;        // "Num Strokes"
    Control* base_stroke_size_spinner = nullptr;   // "Base Stroke Size"
    Control* stroke_growth_spinner = nullptr;      // "Stroke Growth"
    Control* orient_checkbox = nullptr;            // "Orient Along Edges"
    Control* gradient_threshold_spinner = nullptr; // "Gradient Threshold"
    Control* xy_jitter_spinner = nullptr;          // "XY Jitter"
    Control* z_up_checkbox = nullptr;              // "Z Up"
    StyleControls style;                           // the "Style" section below "Quit"
};

// The application's state for the whole run.
struct AppState {
    int main_window = 0;          // GLUT id of the main window
    Panel* panel = nullptr;       // the docked control panel
    MeshModel* model = nullptr;   // the loaded model, owned; null until the first load
    unsigned brush_texture = 0;   // GL texture name of the brush, 0 = none
    float angle_x = 0.0f;         // accumulated rotation, degrees
    float angle_y = 0.0f;
    float angle_z = 0.0f;
    int frame_counter = 0;        // frames displayed with a model
    bool recording = false;       // true while the frame loop's recording step runs
    // The view shifted by the middle button, in eye units at the model's
    // distance (x to the right, y up); 0 after a load and "Reset View".
    float pan_x = 0.0f;
    float pan_y = 0.0f;
    // "Save Picture" or "p" asked for the next frame to be written as a
    // PNG file.
    bool picture_requested = false;
    PanelControls controls;       // handles into `panel`
    StatusRecord status;          // what the panel's status area tells
};

extern AppState app;

// Adds every control to `panel` in panel order with its initial value,
// limits and speed, then the "Style" section, and returns their handles.
// Buttons, "Num Strokes" and the "Style" choice call `dispatch` with their
// id; "Quit" calls `quit` with ID_QUIT.
PanelControls build_panel_controls(Panel& panel, ControlCallback dispatch, ControlCallback quit);

// The drawing area of the main window (the window less the panel), from
// app.panel; all 0 without a panel.
void get_viewport_area(int* x, int* y, int* width, int* height);
