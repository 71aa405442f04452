// The console, the program's only report to its user: every line it shows
// goes through here, one whole line at a time, written and flushed at once
// (also when the stream is a pipe or a file).  Formats are printf's, given
// without the line feed, which is added.
#pragma once

#include <functional>
#include <string>

enum class ReportStream { out, err };

// A line on standard output.
void report_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line on standard output that tells of a failure the program goes on
// after (a brush that did not load, a frame not appended): written as
// report_line writes it; the observer is told it is a failure.
void report_failure_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line on standard error.
void report_error_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line on standard error, then the hook of set_before_fatal_exit, then the
// end of the process with `status`.
[[noreturn]] void report_fatal(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Run by report_fatal between its line and the exit (the program finishes
// a running movie there); null: nothing runs.
void set_before_fatal_exit(void (*hook)());

// Called with every line, fatal ones included, after it is written: its
// stream, its text without the line feed, and whether it tells of an error
// or a failure (every line on standard error, and report_failure_line's).
// Empty: none.
void set_report_observer(std::function<void(ReportStream stream, const std::string& text, bool failure)> observer);

// What was reported while a capture ran, each line with its line feed.
struct CapturedReport {
    std::string out;
    std::string err;
};
// For tests: from begin_report_capture to end_report_capture, lines are
// collected instead of written (the observer still sees them).  Captures do
// not nest; a fatal line is written all the same, since the process ends.
void begin_report_capture();
CapturedReport end_report_capture();
