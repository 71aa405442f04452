// Where brushlume-render's frames go: one movie through MovieWriter (AVI,
// or H.264 in MP4 for a name ending in ".mp4", as the window records), or
// one PNG file per frame named from the pattern.  Each frame is read back
// from the drawing area of the current context's back buffer on the calling
// thread, then encoded and written on a writer thread of its own while the
// next frame is drawn; one frame at most waits for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render_tool/frame_names.h"
#include "render_tool/render_options.h"
#include "movie/movie_writer.h"

struct FrameOutput {
    OutputKind kind = OutputKind::movie;
    std::string path;                    // the movie, or the pattern
    FrameNamePattern pattern;            // frame files only
    std::unique_ptr<MovieWriter> movie;  // movies only; the file is created at the first frame
    int width = 0;                       // of every frame
    int height = 0;
    int frames_written = 0;              // frames on disk (or in the movie) so far
    bool drawn = false;                  // a frame handed over so far had a pixel that is not black
    std::string swept_folder;            // frame files: the folder last cleared of dead writers' temporaries

    // The writer thread and the one frame handed to it.
    std::thread writer;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint8_t> pending;  // the frame handed over, in the output's layout
    bool has_pending = false;      // until the writer has written it
    std::vector<uint8_t> spare;    // the calling thread's buffer for the next read-back
    bool stopping = false;
    std::string error;  // the first failure; no frame is written after it
};

// Prepares the output that options name and starts its writer; creates
// nothing on disk yet (a movie file appears with its first frame, as in the
// window's recording).
void open_frame_output(const RenderOptions& options, FrameOutput& output);

// Reads the drawing area from the back buffer and hands it over as the next
// frame once the frame before has been written (the read-back itself does
// not wait for that); notes in `drawn` whether it shows anything.  false,
// with the failure's one line in `error`, when a frame before could not be
// written (the movie or file could not be created or written); no frame is
// handed over then.
bool write_frame(FrameOutput& output, std::string& error);

// Waits for the last frame, stops the writer and finishes the movie on disk
// (headers and index of the frames written); a movie cut short by a failure
// keeps every frame written before it.  false, with the line in `error`,
// when a frame could not be written or the movie's file was removed before
// it was finished.  Runs at most once per open.
bool finish_frame_output(FrameOutput& output, std::string& error);

// GL: the drawing area's back buffer as 8-bit red, green, blue (blue,
// green, red when `blue_first`), bottom row first, each row padded to a
// multiple of `row_alignment` bytes (1, 2, 4 or 8) whose filler bytes are 0
// in a new buffer and otherwise left as they were.  The pack state is set for this read and put back afterwards, so it
// neither depends on nor changes what the image library set.
void read_back_rgb(int width, int height, int row_alignment, std::vector<uint8_t>& rgb, bool blue_first = false);
