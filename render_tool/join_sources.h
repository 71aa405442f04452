// What a join is made of, found and checked whole before anything is
// written: the frame files a pattern names in their folder, or the range
// movies given, each placed in the run by its first frame (a frame file's
// number, a movie's stated start).  Together they must hold every frame of
// the run once, from frame 0 on, all of one size and rate.  Reads headers
// only; no GL.
#pragma once

#include <string>
#include <vector>

#include "render_tool/render_options.h"

struct JoinSource {
    std::string path;     // a frame file, or a movie
    int first_frame = 0;  // the run's number of its first frame
    int frames = 0;       // 1 for a frame file
};

struct JoinPlan {
    bool from_frame_files = false;
    std::vector<JoinSource> sources;  // in the order of their frames
    int width = 0;                    // of every frame
    int height = 0;
    int fps = 0;
    int frame_count = 0;              // frames 0 to frame_count - 1, every one in one source
};

// The plan of `options`, or false with the refusal's one line in `error`
// (a missing, doubled or extra frame, a source of another size or rate, one
// that cannot be read), naming the frames and files.
bool plan_join(const JoinOptions& options, JoinPlan& plan, std::string& error);
