/*
 * Words a StatusRecord for the panel and decides when to do so. publish_status checks the time and
 * the revision, has make_status_text build all the texts, and keeps them only if they differ from
 * those shown. Figures such as the frame rate are compared after rounding, so a change too small
 * to print causes no redraw.
 */
#include "status_area/status_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Results longer than 511 characters are cut off, because snprintf stays within the buffer and
// ends it with a zero. Strings must be passed as const char*, as the arguments go through C
// varargs.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string movie_detail(const MovieStatus& movie, const FrameRate& rate) {
    std::string detail = format_bytes(movie.bytes_written) + " written";
    // Can be zero or less when the total was lowered during the recording; no time is given then.
    // With 75 frames in all, 40 written and 10 fps, 35 / 10 = 3.5 s shows as "4 s left".
    const int frames_left = movie.frame_total - movie.frames_written;
    // The recording captures one frame per displayed frame, so what is left
    // takes as long as that many frames at the rate the picture runs at.
    if (rate.measured && rate.per_second > 0.0 && frames_left > 0)
        detail += ", " + format_time_left(frames_left / rate.per_second) + " left";
    return detail;
}

}  // namespace

bool operator==(const StatusLine& a, const StatusLine& b) {
    return a.text == b.text && a.failure == b.failure && a.repeats == b.repeats;
}

// Every field has to take part: one left out could change without the panel being redrawn.
bool operator==(const StatusText& a, const StatusText& b) {
    return a.last_line == b.last_line && a.history == b.history && a.frame_rate == b.frame_rate &&
           a.model == b.model && a.recording == b.recording && a.movie_progress == b.movie_progress &&
           a.movie_fraction == b.movie_fraction && a.movie_detail == b.movie_detail &&
           a.movie_failure == b.movie_failure && a.brush_hint == b.brush_hint;
}

std::string shown_line(const StatusLine& line) {
    return line.repeats > 1 ? line.text + format(" (x%d)", line.repeats) : line.text;
}

std::string format_bytes(int64_t bytes) {
    if (bytes < 1000) return format("%lld bytes", static_cast<long long>(bytes));
    if (bytes < 1000 * 1000) return format("%.1f kB", bytes / 1e3);
    if (bytes < int64_t(1000) * 1000 * 1000) return format("%.1f MB", bytes / 1e6);
    return format("%.2f GB", bytes / 1e9);
}

std::string format_time_left(double seconds) {
    // Rounding up comes before the split into minutes, so 59.2 gives "1 min 00 s" and not "60 s".
    // Negative values and NaN give 0.
    const long long whole = seconds > 0.0 ? static_cast<long long>(std::ceil(seconds)) : 0;
    if (whole < 60) return format("%lld s", whole);
    return format("%lld min %02lld s", whole / 60, whole % 60);
}

StatusText make_status_text(const StatusRecord& status) {
    StatusText text;
    if (!status.history.empty()) text.last_line = status.history.back();
    text.history = status.history;
    if (status.frame_rate.measured)
        text.frame_rate =
            format("%.1f fps, last frame %.1f ms", status.frame_rate.per_second, status.frame_rate.last_frame_ms);
    const ModelStatus& model = status.model;
    text.model = model.loaded ? format("%s: %d vertices, %d faces, %d strokes", model.file_name.c_str(),
                                       model.vertex_count, model.face_count, model.stroke_count)
                              : "No model loaded";
    const MovieStatus& movie = status.movie;
    text.recording = movie.running;
    if (movie.running) {
        text.movie_progress =
            format("%s: frame %d of %d", movie.file_name.c_str(), movie.frames_written, movie.frame_total);
        // The minimum keeps the bar within its length if the total drops below the frames written,
        // and a total of 0 skips the division.
        text.movie_fraction =
            movie.frame_total > 0 ? std::min(1.0f, float(movie.frames_written) / float(movie.frame_total)) : 0.0f;
        // A failed writer takes no more frames: nothing more is written.
        if (movie.failure.empty()) text.movie_detail = movie_detail(movie, status.frame_rate);
    }
    // Set outside the running branch, so a failure stays visible after the recording has ended.
    text.movie_failure = movie.failure;
    if (status.brush_hint) text.brush_hint = "No brush loaded: strokes are plain squares until one is loaded";
    return text;
}

bool publish_status(StatusPublisher& publisher, const StatusRecord& status, double now_seconds) {
    // Revisions are compared for inequality, not order, so the unsigned counter may wrap round.
    const bool due = publisher.made_at < 0.0 || publisher.revision != status.revision ||
                     now_seconds - publisher.made_at >= status_refresh_seconds;
    if (!due) return false;
    // Noted even when the texts turn out equal; otherwise every later call would be due and build
    // them again.
    publisher.revision = status.revision;
    publisher.made_at = now_seconds;
    StatusText text = make_status_text(status);
    if (text == publisher.shown) return false;
    publisher.shown = std::move(text);
    return true;
}
