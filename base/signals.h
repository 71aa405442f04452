// The signals that end a process: the ones that ask it to end (SIGTERM,
// SIGINT, SIGHUP: kill, Ctrl+C in the terminal, a logout) and the one a
// file-size limit sends (SIGXFSZ).  While a movie or a frame is being
// written the first are caught and only noted, so that the writer finishes
// it and the caller ends the process at its next safe point; the second
// becomes a write error (EFBIG) instead of an end.  A signal the process
// inherited as ignored (nohup's SIGHUP) stays ignored.  One thread sets the
// dispositions; the handler may run on any.
#pragma once

// While `catching`, SIGTERM, SIGINT and SIGHUP only note themselves (each
// one not inherited as ignored); otherwise each has back the disposition it
// had before it was caught.  Nothing changes when called again with the
// same value.
void catch_end_signals(bool catching);

// The end signal noted since the last call, 0 when none; clears it.
int take_end_signal();

// The exit status after a noted signal: 130 for SIGINT (as a shell reports
// an interrupted command), 0 for SIGTERM and SIGHUP, as for "Quit".
int exit_status_after(int signal_number);

// "SIGTERM", "SIGINT" or "SIGHUP"; "a signal" for any other.
const char* end_signal_name(int signal_number);

// Makes a file-size limit fail writes with EFBIG instead of ending the
// process by SIGXFSZ, unless the program handles that signal itself (its
// disposition is then left as it is).  Any number of times.
void let_file_size_limit_fail_writes();
