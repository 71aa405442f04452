#include "recording/recording.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "base/report.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "movie/frame_layout.h"
#include "movie/movie_writer.h"
#include "movie/mp4_file.h"
#include "app_state/app_state.h"
#include "status_area/status_text.h"

namespace {

// Displayed frames a recording captures, as the panel now sets it.
double frame_budget() {
    return double(get_int_val(app.controls.avi_framerate_spinner)) *
           double(get_float_val(app.controls.avi_length_spinner));
}

// The movie is finished: the status area says so, and when frames were
// taken its last line tells where, how many and how large the movie on disk
// is (its last index included), or that there is none.  Only the status
// area: the console keeps its own lines.
void report_movie_end(const FinishedMovie& finished) {
    MovieStatus& movie = app.status.movie;
    note_recording_ended(app.status);
    std::string line;
    if (finished.on_disk) {
        movie.frames_written = finished.frames;
        movie.bytes_written = finished.bytes;
        line = "Saved " + movie.file_name + ": " + std::to_string(finished.frames) + " frames, " +
               format_bytes(finished.bytes);
    } else if (movie.frames_written > 0) {
        line = "Could not save " + movie.file_name + ": the file was removed before the movie was finished";
    }
    if (!line.empty()) note_line(app.status, line, !finished.on_disk);
}

}  // namespace

bool MeshModel::toggle_recording() {
    if (!is_recording) {
        // No file yet: the writer creates it at the first frame.  A name
        // ending in ".mp4" asks for H.264 in MP4 instead of raw AVI.
        const char* name = get_text(app.controls.avi_filename_text);
        movie = std::make_unique<MovieWriter>(name, 0, get_int_val(app.controls.avi_framerate_spinner),
                                              names_an_mp4_movie(name) ? mp4_encoder() : nullptr);
        is_recording = true;
        note_recording_started(app.status, name, frames_in_budget(frame_budget()));
    } else {
        movie->release();  // finishes the movie
        const FinishedMovie finished = movie->finished();
        movie.reset();
        is_recording = false;
        report_movie_end(finished);
    }
    return is_recording;
}

void MeshModel::capture_frame() {
    if (!is_recording || !movie) return;
    int x = 0, y = 0, width = 0, height = 0;
    get_viewport_area(&x, &y, &width, &height);
    // Rows bottom row first, each padded to 4 bytes: the movie's own layout,
    // once red and blue change places.
    std::vector<uint8_t> frame(size_t(frame_bytes(width, height, 24)));
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    end_pixel_transfer();
    swap_red_blue(frame.data(), width, height);
    if (movie->append_frame(width, height, frame.data(), 24) == E_FAIL) {
        // The console keeps its one line; the writer's own reason is for the
        // status area.
        note_movie_failed(app.status, movie->last_error());
        report_failure_line("Appending frame failed!");
    } else {
        note_frame_written(app.status, movie->file_bytes_written());
    }
}

namespace {

void show_stopped() {
    set_name(app.controls.record_button, "Record AVI");
    app.recording = false;
}

}  // namespace

void on_record_button() {
    if (!app.model) return;
    if (app.model->toggle_recording()) {
        set_name(app.controls.record_button, "STOP Recording");
        app.frame_counter = 0;
        app.recording = true;
    } else {
        show_stopped();
    }
}

void recording_step() {
    if (!app.model) return;
    const double budget = frame_budget();
    note_frame_total(app.status, frames_in_budget(budget));
    if (budget > app.frame_counter)
        app.model->capture_frame();
    else
        finish_recording();
}

void finish_recording() {
    const bool model_records = app.model && app.model->is_recording;
    if (!app.recording && !model_records) return;
    // Only a running writer is toggled: toggling an idle record would start one.
    if (model_records) app.model->toggle_recording();
    show_stopped();
}
