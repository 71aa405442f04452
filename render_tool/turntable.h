// What brushlume-render does once its command line is read: an offscreen
// context of the drawing area's size set up as the window's start-up sets
// up its own, the brush and the model loaded and seeded as the panel's
// actions do, then one frame after another, each turned by the speeds as the
// frame loop turns the model, written to the output.
#pragma once

#include <functional>
#include <string>

#include "render_tool/render_options.h"

struct TurntableResult {
    int status = exit_ok;  // an exit status of render_options.h
    std::string error;     // one line when status is not exit_ok
    int stopped_by = 0;    // the end signal that stopped the frames early (status exit_ok), or 0
    int frames_written = 0;
    double frame_seconds = 0.0;  // time spent drawing and writing the frames
};

// Called after every frame drawn and handed to the output: frames done so
// far, frames in all and the seconds since the first frame began.
using TurntableProgress = std::function<void(int done, int total, double elapsed_seconds)>;

// Renders every frame of `options`.  The generator behind rand must be in
// the state the program starts with (it is seeded by nothing here, as in
// the window): the seeding and then every frame draw from it in the same
// order as the window's, so frame k is the window's picture at the same
// angles, controls and drawing-area size.  Makes the offscreen context
// current on the calling thread and releases it before returning.
// While frames are written, SIGTERM, SIGINT and SIGHUP stop them after the
// frame being written, the movie finished (base/signals.h; the
// dispositions are put back afterwards), and a file-size limit is a write
// error.  A model with no faces, or frames all black, are exit_empty_picture
// (the black frames stay written).
TurntableResult render_turntable(const RenderOptions& options, const TurntableProgress& progress);
