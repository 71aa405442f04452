// The soak run: the program's own frame loop (on_display, on_idle, events)
// and control actions, driven on a fixed timetable for a given time, with the
// resident memory sampled once a second.  Every movie is listed with the
// number of frames it must hold, for scripts/soak.sh to decode and count.
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/resident_memory.h"
#include "tools/bench/stage_samples.h"

namespace fs = std::filesystem;

namespace {

// Growth of the resident set after the first minute that still counts as
// none: a few pages of allocator and driver bookkeeping, far below one
// frame's working images (several megabytes).
constexpr long rss_tolerance_kb = 2048;

struct MovieRecord {
    std::string path;
    long frames = 0;  // frames the recording step had to capture
};

std::vector<MovieRecord> movies;
bool movie_open = false;  // the last record in `movies` is the running recording
long frames_displayed = 0;

// The recording step captures while frame_counter is below framerate x
// length; counted here independently of it, before each displayed frame.
void soak_display() {
    if (app.recording && movie_open) {
        const double budget = static_cast<double>(get_int_val(app.controls.avi_framerate_spinner)) *
                              static_cast<double>(get_float_val(app.controls.avi_length_spinner));
        if (budget > static_cast<double>(app.frame_counter)) movies.back().frames++;
    }
    on_display();
    frames_displayed++;
    // The budget ran out on this frame, or an action ended the recording.
    if (movie_open && !app.recording) movie_open = false;
}

const char* action_name(int id) {
    switch (id) {
    case ID_RECORD: return app.recording ? "stop recording" : "start recording";
    case ID_NUM_STROKES: return "num strokes";
    case ID_LOAD_BRUSH: return "load brush";
    case ID_LOAD_MODEL: return "load model";
    default: return "control";
    }
}

int current_second = 0;

void act(int id) {
    std::printf("# at %d s, frame %ld: %s\n", current_second, frames_displayed, action_name(id));
    on_control(id);
    if (movie_open && !app.recording) movie_open = false;
}

void toggle_movie(const std::string& out_dir) {
    if (app.recording) {
        act(ID_RECORD);
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "soak_%04zu.avi", movies.size());
    const std::string path = out_dir + "/" + name;
    // Lengths of 1 and 2 seconds end by the frame budget at most frame
    // rates; 30 seconds outlasts the next press.
    const float lengths[] = {2.0f, 30.0f, 1.0f, 30.0f};
    set_text(app.controls.avi_filename_text, path.c_str());
    set_float_val(app.controls.avi_length_spinner, lengths[movies.size() % 4]);
    movies.push_back({path, 0});
    movie_open = true;
    act(ID_RECORD);
    if (!app.recording) movie_open = false;
}

// What happens at whole second `second` of the run.
void timetable(int second, const BenchOptions& options, const std::string& out_dir) {
    if (second % 4 == 0) toggle_movie(out_dir);
    if (second % 13 == 0) {
        set_int_val(app.controls.num_strokes_spinner, std::max(50, options.strokes - 1000));
        act(ID_NUM_STROKES);
    }
    if (second % 13 == 2) {
        set_int_val(app.controls.num_strokes_spinner, options.strokes);
        act(ID_NUM_STROKES);
    }
    if (second % 23 == 0) act(ID_LOAD_BRUSH);
    // A reload ends a running recording first.
    if (second % 37 == 0) act(ID_LOAD_MODEL);
}

std::string make_out_dir(const std::string& requested) {
    std::error_code error;
    if (!requested.empty()) {
        fs::create_directories(requested, error);
        return fs::absolute(requested).lexically_normal().string();
    }
    std::string pattern = (fs::temp_directory_path(error) / "brushlume-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

long max_in(const std::vector<long>& rss, size_t from, size_t to) {
    long best = 0;
    for (size_t i = from; i < std::min(to, rss.size()); ++i) best = std::max(best, rss[i]);
    return best;
}

}  // namespace

int run_soak(const BenchOptions& options) {
    const std::string out_dir = make_out_dir(options.out_dir);
    if (out_dir.empty() || !fs::is_directory(out_dir)) {
        std::fprintf(stderr, "brushlume-bench: cannot create the soak folder\n");
        return 1;
    }
    const fs::path model_path = fs::absolute(options.model_path);
    const std::string brush = options.brush_path.empty() ? (model_path.parent_path() / "brush1.tga").string()
                                                         : fs::absolute(options.brush_path).string();
    if (!name_model_in_panel(options.model_path)) return 1;
    std::printf("# soak: %d s, %d strokes, orientation %s, movies in %s\n", options.soak_seconds, options.strokes,
                options.orient ? "on" : "off", out_dir.c_str());
    glutDisplayFunc(soak_display);
    set_text(app.controls.brush_filename_text, brush.c_str());
    apply_panel_values(options);
    act(ID_LOAD_BRUSH);
    act(ID_LOAD_MODEL);

    std::vector<long> rss;  // entry s: sampled at the end of second s
    const BenchClock::time_point start = BenchClock::now();
    int second = 0;
    while (second < options.soak_seconds) {
        // One turn of the GLUT loop: events, the display, then the idle
        // handler, which glutMainLoopEvent leaves to its caller.
        glutMainLoopEvent();
        on_idle();
        const double elapsed_s = elapsed_ms(start, BenchClock::now()) / 1000.0;
        while (second < options.soak_seconds && elapsed_s >= second + 1) {
            current_second = ++second;
            rss.push_back(resident_kb());
            timetable(second, options, out_dir);
        }
    }
    if (app.recording) act(ID_RECORD);

    std::FILE* samples = std::fopen((out_dir + "/rss.csv").c_str(), "w");
    std::FILE* listing = std::fopen((out_dir + "/movies.txt").c_str(), "w");
    if (samples) {
        std::fprintf(samples, "second,rss_kb\n");
        for (size_t s = 0; s < rss.size(); ++s) std::fprintf(samples, "%zu,%ld\n", s + 1, rss[s]);
        std::fclose(samples);
    }
    for (const MovieRecord& m : movies) {
        std::printf("movie %s %ld\n", m.path.c_str(), m.frames);
        if (listing) std::fprintf(listing, "%s %ld\n", m.path.c_str(), m.frames);
    }
    if (listing) std::fclose(listing);

    const size_t minute = 60;
    const size_t last_from = rss.size() > minute ? rss.size() - minute : 0;
    const long first_max = max_in(rss, 0, minute);
    const long later_max = max_in(rss, minute, rss.size());
    const long last_max = max_in(rss, last_from, rss.size());
    const long last_min = rss.empty() ? 0 : *std::min_element(rss.begin() + static_cast<long>(last_from), rss.end());
    for (size_t m = 0; m * minute < rss.size(); ++m)
        std::printf("rss_minute %zu %ld\n", m + 1, max_in(rss, m * minute, (m + 1) * minute));
    std::printf("frames %ld\n", frames_displayed);
    std::printf("movies %zu\n", movies.size());
    std::printf("rss_first_minute_max_kb %ld\n", first_max);
    std::printf("rss_last_minute_max_kb %ld\n", last_max);
    std::printf("rss_last_minute_min_kb %ld\n", last_min);
    std::printf("rss_max_kb %ld\n", std::max(first_max, later_max));
    // Without a second minute there is nothing to compare.
    const long growth = rss.size() > minute ? later_max - first_max : 0;
    std::printf("rss_growth_after_first_minute_kb %ld\n", growth);
    const bool grew = growth > rss_tolerance_kb;
    std::printf("rss_verdict %s\n", grew ? "grew" : "flat");
    std::fflush(stdout);
    return grew ? 1 : 0;
}
