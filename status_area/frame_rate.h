// Frames per second of the displayed frames, averaged over about a second,
// and the last frame's own time.  Plain data on a clock the caller reads,
// so a test can feed it any timetable.
#pragma once

struct FrameRate {
    double window_start = -1.0;  // seconds; < 0 until the first frame
    int window_frames = 0;       // frames finished since window_start
    double per_second = 0.0;     // average of the last finished window
    bool measured = false;       // a window has finished: per_second holds
    double last_frame_ms = 0.0;  // time the last frame took to draw
};

// Length of the averaging window: the average changes about once a second,
// which is also how often the status area shows it anew.
constexpr double frame_rate_window_seconds = 1.0;

// A frame finished at `now_seconds` (any steady clock, never going back)
// after `frame_ms` of drawing.  The first frame only opens the window; each
// window ends with the first frame at least frame_rate_window_seconds after
// its start and gives frames / elapsed time.
void note_frame(FrameRate& rate, double now_seconds, double frame_ms);
