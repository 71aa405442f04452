// The panel's status area, below the panel's last row and in the panel's own
// window, so never part of the picture or of a movie.  It draws the texts
// that status_area/status_text.h last made from app.status, and asks for a redraw
// of the panel only when they change: on an event at once, for the frame
// rate and a recording's progress about once a second.
#pragma once

#include <string>

// Notes every console line in app.status from now on: the console writes
// its lines as ever, the area only watches them.
void start_status_area();

// Seconds on the steady clock that frames are timed with.
double status_clock_seconds();

// Run by the frame loop after every displayed frame, begun at
// `started_seconds` (status_clock_seconds): the frame rate, the
// missing-brush hint, and a redraw of the panel when the texts changed.
void status_after_frame(double started_seconds);

// Draws the area with ImGui in the panel's window, from the current
// position to the window's bottom, scrolling when that is too little.
// True when the pointer is over the last line, whose history it then shows.
bool draw_status_area();

// The last line as draw_status_area last drew it (shown_line of
// status_text.h; empty before the first) and where, in panel pixels from
// the top left: what the panel's layout file tells black-box tests.
struct StatusLineArea {
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
};
const StatusLineArea& drawn_status_line();
