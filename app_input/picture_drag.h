// The mouse in the picture as plain arithmetic: a drag with the left button
// turns the model, the wheel brings it nearer or takes it farther.  The
// window's handlers (control_actions.cpp) feed it GLUT's positions.
#pragma once

// A drag across the default 500-pixel picture turns the model 250 degrees.
constexpr float drag_degrees_per_pixel = 0.5f;
// One notch of the wheel moves "Translate (Z)" by this share of its range.
constexpr float wheel_step_fraction = 1.0f / 40.0f;

struct PictureDrag {
    bool active = false;  // the left button went down in the picture and is held
    int last_x = 0;       // pointer at the press or the last motion, window pixels
    int last_y = 0;
};

// Degrees to add to angle_x and angle_y.
struct DragTurn {
    float about_x = 0.0f;
    float about_y = 0.0f;
};

void begin_drag(PictureDrag& drag, int x, int y);
// The pointer moved to (x, y): horizontal motion turns the model about Y,
// vertical motion about X, drag_degrees_per_pixel per pixel, so that the
// side facing the viewer follows the pointer.  No turn without a drag.
DragTurn drag_to(PictureDrag& drag, int x, int y);
void end_drag(PictureDrag& drag);

// "Translate (Z)" `value` after `notches` of the wheel within its limits
// [low, high]: notches > 0 (turned away from the user) bring the model
// nearer, a smaller distance.  The result is held to the limits.
float wheel_translate(float value, float low, float high, int notches);
