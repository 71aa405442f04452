// The status area's cost: painterly frames through the program's own frame
// loop, with the panel redrawn whenever the status area asks for it (about
// once a second), against the same frames with no status work, so never a
// panel redraw; the window's events are processed after every frame in both.
#include <GL/freeglut.h>

#include <cstdio>
#include <numeric>
#include <vector>

#include "app/frame_loop.h"
#include "app/panel_view.h"
#include "app/render_painterly.h"
#include "app/status_view.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/stage_samples.h"

namespace {

double mean_ms(const std::vector<double>& samples) {
    return samples.empty() ? 0.0 : std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
}

// A frame as on_display draws it, without the status area's work.
void frame_without_status(MeshModel& mesh) {
    begin_frame_transform(mesh);
    render_painterly(mesh, app.brush_texture, app.angle_x, app.angle_y, app.angle_z);
    app.frame_counter++;
    end_frame(true);
}

// The window's events, as the GLUT loop runs them between frames: a panel
// redraw when one was asked for.
double events_ms() {
    const BenchClock::time_point start = BenchClock::now();
    glutMainLoopEvent();
    glutSetWindow(app.main_window);
    glFinish();
    return elapsed_ms(start, BenchClock::now());
}

struct Run {
    std::vector<double> frame, events;
};

}  // namespace

void time_status(MeshModel& mesh, const BenchOptions& options) {
    // The frame loop draws the application's model; the benchmark keeps
    // ownership of it.
    app.model = &mesh;
    Run without, with;
    for (int i = 0; i < 3; ++i) {
        on_display();
        events_ms();
    }
    // In two blocks each, turn about, so that a change of the machine's load
    // falls on both runs alike.  A block is long, several seconds, since the
    // status area refreshes by the clock: the first frames with it after a
    // block without find a refresh due at once, which counts against it.
    const int block = options.frames > 1 ? options.frames / 2 : 1;
    for (int done = 0; done < options.frames; done += block) {
        for (int k = 0; k < block; ++k) {
            glFinish();
            const BenchClock::time_point start = BenchClock::now();
            frame_without_status(mesh);
            glFinish();
            without.frame.push_back(elapsed_ms(start, BenchClock::now()));
            without.events.push_back(events_ms());
        }
        for (int k = 0; k < block; ++k) {
            glFinish();
            const BenchClock::time_point start = BenchClock::now();
            on_display();
            glFinish();
            with.frame.push_back(elapsed_ms(start, BenchClock::now()));
            with.events.push_back(events_ms());
        }
    }
    // The parts on their own: the frame loop's status work, and a redraw of
    // the whole panel, status area included.
    std::vector<double> update, redraw;
    for (int k = 0; k < 1000; ++k) {
        const double started = status_clock_seconds();
        const BenchClock::time_point start = BenchClock::now();
        status_after_frame(started);
        update.push_back(elapsed_ms(start, BenchClock::now()));
    }
    for (int k = 0; k < 20; ++k) {
        events_ms();
        panel_view_redraw();
        redraw.push_back(events_ms());
    }
    app.model = nullptr;

    const double frame_without = mean_ms(without.frame) + mean_ms(without.events);
    const double frame_with = mean_ms(with.frame) + mean_ms(with.events);
    const double panel_share = mean_ms(with.events) - mean_ms(without.events);
    std::printf("# %zu frames each, means; the parts on their own as medians\n", with.frame.size());
    std::printf("frame_without_status %.3f\n", frame_without);
    std::printf("frame_with_status %.3f\n", frame_with);
    std::printf("events_without_status %.4f\n", mean_ms(without.events));
    std::printf("events_with_status %.4f\n", mean_ms(with.events));
    // Well under a microsecond: more decimals than the stages print.
    std::printf("status_update %.5f\n", median_ms(update));
    print_stage("panel_redraw", redraw);
    // The status area's cost in a frame: its work in the frame loop and the
    // panel redraws it asks for, against the frame without it.
    const double share = 100.0 * (median_ms(update) + panel_share) / frame_without;
    std::printf("status_share_percent %.3f\n", share);
    std::fflush(stdout);
}
