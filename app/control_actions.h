// What the user's actions do: the control dispatcher, the brush loader, the
// keyboard and mouse handlers of the main window, and quitting.
#pragma once

// Dispatches the callback ids of the panel's buttons, of "Num Strokes" and
// of the "Style" choice.  "Load OBJ Model" reads the model named in "OBJ
// Filename: " into a new record that replaces the loaded one; a name that
// cannot be opened prints "File %s could not be opened!" on standard error
// and changes nothing.  "Frame Model" puts "Translate (Z)" where the
// model's bounding sphere fits the drawing area (raising its upper limit
// when the area is too narrow for 2 e) and undoes the pan; "Reset View"
// gives the angles, the pan and "Translate (Z)" the values of a load; "Save
// Picture" asks the next frame to be saved (frame_loop.h).
void on_control(int id);
// "Load OBJ Model" for a model named on the command line: a name that
// cannot be opened ends the process with status 10 after its line.
void load_named_model();
// Holds "Translate (Z)" to 0..2e, puts it at 1.25e and sets its drag speed,
// e being a newly loaded model's extent.
void fit_translate_z(float extent);
// Loads the image named in "Brush Image Filename: " as the brush texture.
void load_brush_image();
// Esc and "q" quit, "d" "f" "e" "g" nudge the angles, "p" saves the next
// frame as a picture.
void on_keyboard(unsigned char key, int x, int y);
// Home frames the model, as "Frame Model"; other special keys do nothing.
void on_special_key(int key, int x, int y);
// In the picture: the left button held and moved turns the model (a click
// that does not move turns nothing); the middle button held and moved
// shifts the view with the pointer; the wheel moves "Translate (Z)" within
// its limits.  Positions in window pixels from the top left.
void on_mouse(int button, int state, int x, int y);
void on_motion(int x, int y);
// Ends the process with `status`, first finishing a running movie so that
// quitting never leaves a broken file.
[[noreturn]] void quit_program(int status);
