// The benchmark's window: the program's main window with the control panel
// docked, set up as start-up sets it up, but without entering the GLUT loop.
#pragma once

#include <cstdint>
#include <vector>

struct BenchOptions;
class MeshModel;

// glutInit with `argv`, the 800 x 600 main window with `display` as its
// display handler, the image library, the panel view, the screen size for the
// movie writer and the fixed GL state (blending, depth test, the light at the
// eye, the square frustum over the drawing area).  Leaves the main window
// current and its events processed once.
void open_bench_window(int argc, char** argv, void (*display)());

// Sets "Num Strokes", "Orient Along Edges", "Render Painterly" (ticked) and
// whichever of jitter, size, growth and threshold `options` gives.
void apply_panel_values(const BenchOptions& options);

// What "Load OBJ Model" does to "Translate (Z)" after a load: range 0 .. 2e,
// value 1.25e, speed 0.5, e being the model's extent.
void place_model_in_view(const MeshModel& mesh);

// As the frame loop: clears, pushes the modelview, translates by "Translate
// (Z)", advances angle_x/y/z by the rotation speeds and rotates by them.
void begin_frame_transform();
// Pops the modelview and swaps the buffers.
void end_frame(bool swap);

// The drawing area of the back buffer as RGBA bytes, bottom row first,
// 4 * width * height bytes.
std::vector<uint8_t> read_drawing_area(int* width, int* height);
