// What the panel's status area tells the user: the program's last console
// lines, the frame rate, the loaded model, the running recording and what
// went wrong with its movie, and the hint about a missing brush.  The
// control actions, the recording control and the frame loop note here what
// happens; the panel only shows it (status_text.h).  Plain data, no GL; one
// thread, the GLUT loop's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "status_area/frame_rate.h"

struct StatusLine {
    std::string text;      // as printed, without the line feed
    bool failure = false;  // an error or a failure: shown in a warning colour
    int repeats = 1;       // times it was printed in a row
};

// Lines kept for the history, the last line included.
constexpr size_t status_history_lines = 8;

struct ModelStatus {
    bool loaded = false;    // false until the first model is loaded
    std::string file_name;  // "OBJ Filename: " as it was loaded
    int vertex_count = 0;
    int face_count = 0;
    int stroke_count = 0;   // anchors seeded
};

struct MovieStatus {
    bool running = false;       // from "Record AVI" until the recording ends
    std::string file_name;      // "AVI Filename: " when the recording started
    int frames_written = 0;     // frames the movie writer took
    int frame_total = 0;        // frames the recording captures in all (its budget)
    int64_t bytes_written = 0;  // bytes in the movie file so far
    std::string failure;        // the writer's message once it failed; kept until the next recording starts
};

struct StatusRecord {
    std::vector<StatusLine> history;  // oldest first, at most status_history_lines; back() is the last line
    FrameRate frame_rate;
    ModelStatus model;
    MovieStatus movie;
    bool brush_hint = false;  // "Render Painterly" ticked with no brush loaded
    // Raised by every change the status area shows at once.  The frame rate,
    // a recording's progress and the count of a repeated line change without
    // it and are shown at the area's next refresh, about a second later.
    unsigned revision = 0;
};

// A console line, `failure` for errors and failures.  The same line again
// (same text and kind) counts a repeat instead of filling the history.
void note_line(StatusRecord& status, const std::string& text, bool failure);

// A model was loaded and seeded.
void note_model_loaded(StatusRecord& status, const std::string& file_name, int vertex_count, int face_count,
                       int stroke_count);
// The loaded model was seeded anew.
void note_strokes_seeded(StatusRecord& status, int stroke_count);

// The frames a recording with a budget of `budget` displayed frames captures:
// one while frame_counter is 0, 1, 2, ... below the budget.
int frames_in_budget(double budget);

// A recording started, to capture `frame_total` frames into `file_name`;
// forgets the previous movie's progress and failure.
void note_recording_started(StatusRecord& status, const std::string& file_name, int frame_total);
// The recording's frame total as the panel now sets it (read every frame).
void note_frame_total(StatusRecord& status, int frame_total);
// The writer took one more frame; its file now holds `bytes_written` bytes.
void note_frame_written(StatusRecord& status, int64_t bytes_written);
// The writer failed with `message`; later failures of the same recording
// keep the first message (the writer refuses every frame after it).
void note_movie_failed(StatusRecord& status, const std::string& message);
// The recording ended; its file name, frames, bytes and failure stay.
void note_recording_ended(StatusRecord& status);

// Whether the missing-brush hint is shown.
void note_brush_hint(StatusRecord& status, bool shown);
