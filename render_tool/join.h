// brushlume-render --join: one movie of a whole run from the frames its
// ranges wrote, through MovieWriter as a single run writes it, so that an
// AVI joined from complete ranges is byte for byte the single run's.  The
// movie is written under a temporary name in the output's folder and given
// its name once every frame is in: a refused or failed join writes nothing.
#pragma once

#include <string>

#include "render_tool/render_options.h"
#include "render_tool/turntable.h"

struct JoinResult {
    int status = exit_ok;  // exit_ok, exit_join_refused or exit_output_failed
    std::string error;     // one line when status is not exit_ok
    int frames_written = 0;
    int stopped_by = 0;    // the end signal that stopped the join (status exit_ok, nothing written), or 0
    int frame_count = 0;   // of the whole run
    int width = 0;         // of the frames
    int height = 0;
    int fps = 0;
};

// Plans the join (render_tool/join_sources.h), then writes the movie;
// `progress` as for render_turntable.  An end signal (base/signals.h)
// stops it between two frames, with nothing written.  Needs no GL.
JoinResult join_movie(const JoinOptions& options, const TurntableProgress& progress);

// "joined 75 frames of 500 x 600 at 15 fps into movie.avi"
std::string join_closing_line(const JoinOptions& options, const JoinResult& result);
