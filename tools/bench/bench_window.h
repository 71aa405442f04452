// The benchmark's window: the program's main window with the control panel
// docked, set up as start-up sets it up, but without entering the GLUT loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BenchOptions;

// The program's start-up short of its loop (open_main_window: the 800 x 600
// main window with the panel docked, the image library, the fixed GL state),
// then `display` as the main window's display handler in place of
// on_display.  Leaves the main window current and its events processed once.
void open_bench_window(int argc, char** argv, void (*display)());

// Sets "Num Strokes", "Orient Along Edges", "Render Painterly" (ticked) and
// whichever of jitter, size, growth and threshold `options` gives.
void apply_panel_values(const BenchOptions& options);

// "Load OBJ Model" reads the file the panel names from the working folder:
// enters the folder of the model at `path` and puts its file name in "OBJ
// Filename: ".  False, with a line on standard error, when the folder
// cannot be entered.
bool name_model_in_panel(const std::string& path);

// As the frame loop: clears, then begin_model_transform (the modelview
// pushed, "Translate (Z)", the angles advanced by the rotation speeds).
void begin_frame_transform();
// Pops the modelview; swaps the buffers when `swap`.
void end_frame(bool swap);

// The drawing area of the back buffer as RGBA bytes, bottom row first,
// 4 * width * height bytes.
std::vector<uint8_t> read_drawing_area(int* width, int* height);
