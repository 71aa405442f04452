// Where brushlume-render's frames go: one AVI movie through MovieWriter, or
// one PNG file per frame named from the pattern.  Each frame is read back
// from the drawing area of the current context's back buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/frame_names.h"
#include "batch/render_options.h"
#include "movie/movie_writer.h"

struct FrameOutput {
    OutputKind kind = OutputKind::movie;
    std::string path;                    // the movie, or the pattern
    FrameNamePattern pattern;            // frame files only
    std::unique_ptr<MovieWriter> movie;  // movies only; the file is created at the first frame
    int frames_written = 0;
};

// Prepares the output that options name; creates nothing yet (a movie file
// appears with its first frame, as in the window's recording).
void open_frame_output(const RenderOptions& options, FrameOutput& output);

// Reads the width x height drawing area from the back buffer and writes it
// as the next frame.  false, with one line in `error`, when the movie or the
// file cannot be created or written; a movie keeps every frame written
// before (finish_frame_output completes it).
bool write_frame(FrameOutput& output, int width, int height, std::string& error);

// Finishes the movie on disk (headers and index of the frames written).
void finish_frame_output(FrameOutput& output);

// GL: the drawing area's back buffer as 8-bit red, green, blue, bottom row
// first, each row padded to a multiple of `row_alignment` bytes (1, 2, 4 or
// 8).  The pack state is set for this read and put back afterwards, so it
// neither depends on nor changes what the image library set.
void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb);
