// Start-up: the main window, its handlers, the image library, the panel and
// the fixed GL state, then the event loop.
#pragma once

// Runs the whole start-up sequence and enters the GLUT loop; never returns.
[[noreturn]] void start_up(int argc, char** argv);

// The start-up sequence short of the loop: the main window with its
// handlers, the image library, the panel and the fixed GL state.  Leaves the
// main window current.
void open_main_window(int argc, char** argv);

// Reshape handler of the main window: viewport = the drawing area, and the
// frustum of its shape for the loaded model (set_window_view).  Ignores its
// arguments.
void on_reshape(int width, int height);
