// The application's global state, the callback ids and the handles of the
// panel's controls.  Everything runs on the GLUT loop's one thread.
#pragma once

#include "app/panel.h"

class MeshModel;

// Callback ids handed to on_control.
constexpr int ID_LOAD_BRUSH = 100;
constexpr int ID_LOAD_MODEL = 101;
constexpr int ID_NUM_STROKES = 102;
constexpr int ID_STOP_ROTATING = 103;
constexpr int ID_RECORD = 104;
constexpr int ID_RESET_ROTATIONS = 105;
// "Quit"'s id, which its callback uses as the exit status.
constexpr int ID_QUIT = 0;

extern int main_window;          // GLUT id of the main window
extern Panel* panel;             // the docked control panel
extern MeshModel* model;         // the loaded model, owned; null until the first load
extern unsigned brush_texture;   // GL texture name of the brush, 0 = none
extern float angle_x, angle_y, angle_z;  // accumulated rotation, degrees
extern int frame_counter;        // frames displayed with a model
extern bool recording;           // true while the frame loop's recording step runs

// Control handles, named after their labels.
extern Control* brush_filename_text;        // "Brush Image Filename: "
extern Control* obj_filename_text;          // "OBJ Filename: "
extern Control* avi_filename_text;          // "AVI Filename: "
extern Control* avi_framerate_spinner;      // "AVI Framerate: "
extern Control* avi_length_spinner;         // "AVI Record Length (sec): "
extern Control* record_button;              // "Record AVI" / "STOP Recording"
extern Control* render_painterly_checkbox;  // "Render Painterly"
extern Control* translate_z_spinner;        // "Translate (Z)"
extern Control* rotation_speed_x_spinner;   // "Rotation Speed (X)"
extern Control* rotation_speed_y_spinner;   // "Rotation Speed (Y)"
extern Control* rotation_speed_z_spinner;   // "Rotation Speed (Z)"
extern Control* num_strokes_spinner;        // "Num Strokes"
extern Control* base_stroke_size_spinner;   // "Base Stroke Size"
extern Control* stroke_growth_spinner;      // "Stroke Growth"
extern Control* orient_checkbox;            // "Orient Along Edges"
extern Control* gradient_threshold_spinner; // "Gradient Threshold"
extern Control* xy_jitter_spinner;          // "XY Jitter"

// Adds every control to `target` in panel order with its initial value,
// limits and speed, and stores the handles above.  Buttons and "Num Strokes"
// call `dispatch` with their id; "Quit" calls `quit` with ID_QUIT.
void build_panel_controls(Panel& target, ControlCallback dispatch, ControlCallback quit);

// The drawing area of the main window (the window less the panel), from the
// global panel.
void get_viewport_area(int* x, int* y, int* width, int* height);
