/*
 * Counts finished frames and turns them into an average whenever a window is over.
 */
#include "status_area/frame_rate.h"

void note_frame(FrameRate& rate, double now_seconds, double frame_ms) {
    rate.last_frame_ms = frame_ms;
    if (rate.window_start < 0.0) {
        rate.window_start = now_seconds;
        rate.window_frames = 0;
        return;
    }
    // The opening frame is not counted: frames at 0, 0.4, 0.8 and 1.2 s give 3 / 1.2 = 2.5.
    rate.window_frames++;
    const double elapsed = now_seconds - rate.window_start;
    if (elapsed < frame_rate_window_seconds) return;
    rate.per_second = rate.window_frames / elapsed;
    rate.measured = true;
    rate.window_start = now_seconds;
    rate.window_frames = 0;
}
