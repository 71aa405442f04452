/*
 * Formats each report into one string and hands it to emit, which writes or captures the line and
 * then tells the observer. One mutex guards the hook, the observer and the capture state, and is
 * released before either callback runs. A fatal report skips the capture, runs the hook and exits.
 */
#include "base/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

std::mutex report_mutex;
void (*fatal_hook)() = nullptr;
std::function<void(ReportStream, const std::string&, bool)> observer;
bool capturing = false;
CapturedReport captured;

std::string format_text(const char* format, va_list args) {
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    // The count leaves out the terminator: "%d" with 42 gives 2. A formatting error gives a
    // negative count and so an empty text.
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}

void emit(ReportStream stream, const std::string& text, bool failure, bool force_write) {
    std::function<void(ReportStream, const std::string&, bool)> watcher;
    {
        // Held through the flush, so lines from several threads do not mix.
        std::lock_guard<std::mutex> lock(report_mutex);
        if (capturing && !force_write) {
            (stream == ReportStream::out ? captured.out : captured.err) += text + "\n";
        } else {
            FILE* f = stream == ReportStream::out ? stdout : stderr;
            std::fputs(text.c_str(), f);
            std::fputc('\n', f);
            std::fflush(f);
        }
        // The copy stays callable even if another thread replaces the observer meanwhile.
        watcher = observer;
    }
    // Outside the lock, so an observer may itself report.
    if (watcher) watcher(stream, text, failure);
}

}  // namespace

void report_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(ReportStream::out, format_text(format, args), false, false);
    va_end(args);
}

void report_failure_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(ReportStream::out, format_text(format, args), true, false);
    va_end(args);
}

void report_error_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(ReportStream::err, format_text(format, args), true, false);
    va_end(args);
}

void report_fatal(int status, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(ReportStream::err, format_text(format, args), true, true);
    va_end(args);
    void (*hook)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(report_mutex);
        // Only copied under the lock: a hook that reports would otherwise block on the mutex.
        hook = fatal_hook;
    }
    if (hook) hook();
    std::fflush(stdout);
    std::exit(status);
}

void set_before_fatal_exit(void (*hook)()) {
    std::lock_guard<std::mutex> lock(report_mutex);
    fatal_hook = hook;
}

void set_report_observer(std::function<void(ReportStream, const std::string&, bool)> watcher) {
    std::lock_guard<std::mutex> lock(report_mutex);
    observer = std::move(watcher);
}

void begin_report_capture() {
    std::lock_guard<std::mutex> lock(report_mutex);
    capturing = true;
    captured = CapturedReport();
}

CapturedReport end_report_capture() {
    std::lock_guard<std::mutex> lock(report_mutex);
    capturing = false;
    CapturedReport result = std::move(captured);
    // A moved-from string has no guaranteed content, so the store is emptied explicitly.
    captured = CapturedReport();
    return result;
}
