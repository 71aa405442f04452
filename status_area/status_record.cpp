/*
 * Turns the program's events into changes of one StatusRecord and raises its revision for those
 * that should not wait. Several functions return early when nothing would change, so repeating a
 * call forces no new texts. A recording goes from note_recording_started, which resets the movie
 * part, to note_recording_ended.
 */
#include "status_area/status_record.h"

#include <cmath>
#include <limits>

void note_line(StatusRecord& status, const std::string& text, bool failure) {
    if (!status.history.empty() && status.history.back().text == text && status.history.back().failure == failure) {
        status.history.back().repeats++;
        return;
    }
    // Tests for equality, which holds the cap as long as lines are added here, one at a time.
    if (status.history.size() == status_history_lines) status.history.erase(status.history.begin());
    status.history.push_back({text, failure, 1});
    status.revision++;
}

void note_model_loaded(StatusRecord& status, const std::string& file_name, int vertex_count, int face_count,
                       int stroke_count) {
    status.model = {true, file_name, vertex_count, face_count, stroke_count};
    status.revision++;
}

void note_strokes_seeded(StatusRecord& status, int stroke_count) {
    if (status.model.stroke_count == stroke_count) return;
    status.model.stroke_count = stroke_count;
    status.revision++;
}

int frames_in_budget(double budget) {
    // The negated test also sends NaN to 0.
    if (!(budget > 0.0)) return 0;
    // Converting a double beyond int's range is undefined, so huge budgets stop here.
    if (budget >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    // Counters 0, 1 and 2 lie below 2.5, so that budget gives 3 frames; 2.0 gives 2.
    return static_cast<int>(std::ceil(budget));
}

void note_recording_started(StatusRecord& status, const std::string& file_name, int frame_total) {
    status.movie = MovieStatus();
    status.movie.running = true;
    status.movie.file_name = file_name;
    status.movie.frame_total = frame_total;
    status.revision++;
}

void note_frame_total(StatusRecord& status, int frame_total) { status.movie.frame_total = frame_total; }

void note_frame_written(StatusRecord& status, int64_t bytes_written) {
    status.movie.frames_written++;
    status.movie.bytes_written = bytes_written;
}

void note_movie_failed(StatusRecord& status, const std::string& message) {
    // The message doubles as the failed flag, so it must not be empty.
    if (!status.movie.failure.empty()) return;
    status.movie.failure = message;
    status.revision++;
}

void note_recording_ended(StatusRecord& status) {
    if (!status.movie.running) return;
    status.movie.running = false;
    status.revision++;
}

void note_brush_hint(StatusRecord& status, bool shown) {
    if (status.brush_hint == shown) return;
    status.brush_hint = shown;
    status.revision++;
}
