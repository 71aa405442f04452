// Limits, initial values and drag speeds of the panel's value controls, and
// the window's initial size: one table that the panel and the command-line
// renderer both read, so that the renderer's options take exactly the
// values the panel allows.  Constants only; no state, no GL.
#pragma once

struct ControlLimits {
    float low;      // clamping limits
    float high;
    float initial;  // value at start-up
    float speed;    // drag-speed factor
};

constexpr ControlLimits avi_framerate_limits{1.0f, 30.0f, 15.0f, 1.0f};  // "AVI Framerate: ", whole numbers
constexpr ControlLimits avi_length_limits{1.0f, 30.0f, 5.0f, 1.0f};      // "AVI Record Length (sec): ", whole numbers
constexpr ControlLimits rotation_speed_x_limits{-10.0f, 10.0f, 0.2f, 0.5f};  // "Rotation Speed (X)", degrees per frame
constexpr ControlLimits rotation_speed_y_limits{-10.0f, 10.0f, 1.0f, 0.5f};  // "Rotation Speed (Y)"
constexpr ControlLimits rotation_speed_z_limits{-10.0f, 10.0f, 0.0f, 0.5f};  // "Rotation Speed (Z)"
constexpr ControlLimits num_strokes_limits{50.0f, 20000.0f, 1250.0f, 1.0f};  // "Num Strokes", whole numbers
constexpr ControlLimits base_stroke_size_limits{0.0f, 1.0f, 0.15f, 0.5f};    // "Base Stroke Size"
constexpr ControlLimits stroke_growth_limits{0.0f, 2.0f, 0.5f, 0.5f};        // "Stroke Growth"
constexpr ControlLimits gradient_threshold_limits{0.0f, 255.0f, 5.0f, 1.0f}; // "Gradient Threshold"
constexpr ControlLimits xy_jitter_limits{0.0f, 10.0f, 0.02f, 0.5f};          // "XY Jitter"

// "Translate (Z)" once a model is loaded, each figure a multiple of the
// model's extent (the speed is absolute): limits 0 to 2 e, value 1.25 e.
constexpr ControlLimits translate_z_per_extent{0.0f, 2.0f, 1.25f, 0.5f};

// The main window at start-up and the panel docked at its right; the
// drawing area is the rest, 500 x 600 pixels.
constexpr int initial_window_width = 800;
constexpr int initial_window_height = 600;
constexpr int initial_window_x = 50;  // its top left corner on the screen
constexpr int initial_window_y = 50;
constexpr int docked_panel_width = 300;
