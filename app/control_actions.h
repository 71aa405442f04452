// What the user's actions do: the control dispatcher, the brush loader, the
// keyboard and mouse handlers of the main window, and quitting.
#pragma once

// Dispatches the callback ids of the panel's buttons, of "Num Strokes" and
// of the "Style" choice.
void on_control(int id);
// Holds "Translate (Z)" to 0..2e, puts it at 1.25e and sets its drag speed,
// e being a newly loaded model's extent.
void fit_translate_z(float extent);
// Loads the image named in "Brush Image Filename: " as the brush texture.
void load_brush_image();
void on_keyboard(unsigned char key, int x, int y);
// In the picture: the left button held and moved turns the model (a click
// that does not move turns nothing); the wheel moves "Translate (Z)"
// within its limits.  Positions in window pixels from the top left.
void on_mouse(int button, int state, int x, int y);
void on_motion(int x, int y);
// Ends the process with `status`, first finishing a running movie so that
// quitting never leaves a broken file.
[[noreturn]] void quit_program(int status);
