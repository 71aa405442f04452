// The ends of the process that come from outside while a movie is recorded:
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, kill, Ctrl+C in the
// terminal), and the display server going away.  The movie is finished as
// "STOP Recording" finishes it before the process ends.  Without a
// recording the signals keep their default action.
#pragma once

// Catches SIGTERM, SIGINT and SIGHUP while `recording_runs`, gives them their
// default action back otherwise; changes nothing when called again with the
// same value.  The handler only notes the signal.
void catch_end_signals(bool recording_runs);

// The signal noted since the last call, 0 when none; clears it.
int take_end_signal();

// The exit status after a noted signal: 130 for SIGINT (as a shell reports
// an interrupted command), 0 for SIGTERM and SIGHUP, as for "Quit".
int exit_status_after(int signal_number);

// Finishes a running movie when the connection to the display server is
// lost, then lets Xlib end the process as it would have.  Call once the
// display is open.
void finish_recording_when_display_is_lost();
