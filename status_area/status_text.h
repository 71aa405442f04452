// The status area's texts, made from the status record, and when to make
// them anew: the panel draws the last texts made, so it is redrawn only when
// they change, at most about once a second for the figures that change
// every frame.  Plain data, no GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "status_area/status_record.h"

struct StatusText {
    StatusLine last_line;             // text empty before the first line
    std::vector<StatusLine> history;  // oldest first, the last line included
    std::string frame_rate;           // "8.6 fps, last frame 116.3 ms"; empty before the first average
    std::string model;                // "NAME: V vertices, F faces, S strokes" or "No model loaded"
    bool recording = false;           // a recording runs: the movie lines below are shown
    std::string movie_progress;       // "NAME: frame n of N", over the progress bar
    float movie_fraction = 0.0f;      // 0 to 1, the bar's filled part
    std::string movie_detail;         // "3.4 MB written, 7 s left"
    std::string movie_failure;        // the movie writer's message, or empty
    std::string brush_hint;           // the missing-brush hint, or empty
};

bool operator==(const StatusLine& a, const StatusLine& b);
bool operator==(const StatusText& a, const StatusText& b);
inline bool operator!=(const StatusText& a, const StatusText& b) { return !(a == b); }

// A line as the status area shows it: its text, and " (xN)" when it was
// printed N > 1 times in a row.
std::string shown_line(const StatusLine& line);

// A size in bytes for people: "512 bytes", "1.5 kB", "67.5 MB", "1.25 GB"
// (powers of 1000).
std::string format_bytes(int64_t bytes);
// Seconds left, rounded up: "7 s", "2 min 05 s".
std::string format_time_left(double seconds);

StatusText make_status_text(const StatusRecord& status);

// What the panel shows and when it was made.
struct StatusPublisher {
    StatusText shown;
    unsigned revision = 0;  // of the record when `shown` was made
    double made_at = -1.0;  // seconds; < 0: never
};

// How long figures that change every frame wait before they are shown anew.
constexpr double status_refresh_seconds = 1.0;

// Makes the texts anew when the record's revision moved or
// status_refresh_seconds have passed since they were last made.  True when
// they then differ from those shown: the panel must be redrawn.
bool publish_status(StatusPublisher& publisher, const StatusRecord& status, double now_seconds);
