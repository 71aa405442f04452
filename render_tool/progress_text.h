// The texts brushlume-render shows about its run: the progress line that a
// terminal sees updated after every frame, and the closing line.  No I/O.
#pragma once

#include <string>

#include "render_tool/render_options.h"

// "frame 12 of 75, 3.4 fps, 0:18 left" after `done` of `total` frames took
// `elapsed_seconds`; before the first frame, and while no time has passed,
// the rate and the time left are left out.
std::string progress_line(int done, int total, double elapsed_seconds);

// "wrote 75 frames of 500 x 600 at 15 fps to out.avi" for a movie,
// "wrote 75 frames of 500 x 600 to f0000.png ... f0074.png" for frame files
// (one name when there is one frame).
std::string closing_line(const RenderOptions& options, int frames_written);
