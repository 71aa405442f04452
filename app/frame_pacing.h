// How often the window draws: at most at the display's refresh rate while
// not recording, so that the model turns at the same speed in the plain and
// the painterly view, and as fast as it can while recording, since a
// movie's frames are counted in displayed frames.
#pragma once

// The frames a second the window keeps to where the GL cannot wait for the
// display itself (it offers no swap interval).
constexpr double paced_frames_per_second = 60.0;

// Paces the main window (the current window) from now on: a swap interval
// of 1 where the GL offers one, otherwise frames held at least
// 1 / paced_frames_per_second apart.  Only the program's start-up calls it;
// a window opened without it draws unpaced.
void start_frame_pacing();

// The program's window draws unpaced again (for tests that start pacing).
void stop_frame_pacing();

// On every frame, before its drawing: the swap interval follows
// `recording` (0 while recording, 1 otherwise).
void pace_frame_start(bool recording);

// At the end of every frame, in place of a redisplay request: the next
// frame is asked for at once, or, paced by time and not recording, once
// the period since this frame began has passed (the idle handler is
// suspended until then, so the loop sleeps instead of spinning).
void request_next_frame(bool recording);

// How frames are held apart: not at all, by the swap interval (the GL waits
// for the display), or by time.
enum class Pacing { off, swap_interval, timed };

// The seconds to wait before asking for the next frame: 0 (at once) unless
// pacing is by time and no recording runs, then what remains of
// 1 / paced_frames_per_second since the frame began at `started` seconds,
// the clock at `now`.
double seconds_until_next_frame(Pacing pacing, bool recording, double started, double now);
