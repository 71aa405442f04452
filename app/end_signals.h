// The end of the process that comes from the display server going away
// while a movie is recorded: the movie is finished as "STOP Recording"
// finishes it before Xlib ends the process.  (The end signals are
// base/signals.h.)
#pragma once

// Finishes a running movie when the connection to the display server is
// lost, then lets Xlib end the process as it would have.  Call once the
// display is open.
void finish_recording_when_display_is_lost();
