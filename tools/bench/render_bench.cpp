// The window program's painterly frames against brushlume-render's, at the
// same drawing-area size and panel values: the window's frames as its frame
// loop draws and swaps them, the batch's as the program makes them (drawn in
// its EGL pbuffer, read back and appended to an AVI movie).
#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app_state/app_state.h"
#include "app/frame_loop.h"
#include "app/render_painterly.h"
#include "render_tool/render_options.h"
#include "render_tool/turntable.h"
#include "model/mesh_model.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/stage_samples.h"

namespace {

constexpr int render_rounds = 6;

// The window's frames of `mesh` after one warm-up: on_display as GLUT calls
// it, finished before the clock is read.
void window_frames(MeshModel& mesh, int frames, std::vector<double>& samples) {
    // The frame loop draws the program's model; the benchmark owns its mesh.
    MeshModel* const kept = app.model;
    app.model = &mesh;
    on_display();
    glFinish();
    for (int k = 0; k < frames; ++k) {
        const BenchClock::time_point start = BenchClock::now();
        on_display();
        glFinish();
        samples.push_back(elapsed_ms(start, BenchClock::now()));
    }
    app.model = kept;
}

// The same frames as brushlume-render makes them, from the panel's values.
RenderOptions batch_options(const BenchOptions& options, const std::string& movie) {
    RenderOptions o = default_render_options();
    o.model_path = options.model_path;
    o.brush_path = get_text(app.controls.brush_filename_text);
    o.output_path = movie;
    o.output_kind = OutputKind::movie;
    o.painterly = true;
    const StrokeControls controls = read_stroke_controls();
    o.style.orient = controls.orient;
    o.style.threshold = controls.gradient_threshold;
    o.style.jitter = controls.jitter;
    o.style.stroke_size = controls.base_size;
    o.style.growth = controls.growth;
    o.style.strokes = get_int_val(app.controls.num_strokes_spinner);
    o.has_translate = true;
    o.translate_z = get_float_val(app.controls.translate_z_spinner);
    o.speed[0] = get_float_val(app.controls.rotation_speed_x_spinner);
    o.speed[1] = get_float_val(app.controls.rotation_speed_y_spinner);
    o.speed[2] = get_float_val(app.controls.rotation_speed_z_spinner);
    int x, y;
    get_viewport_area(&x, &y, &o.width, &o.height);
    o.frame_count = options.frames + 1;  // the first is the warm-up
    o.quiet = true;
    return o;
}

// A thread has one current context of any API: the window's is put down
// while the offscreen one runs, and taken up again after.
TurntableResult batch_frames(const RenderOptions& render, std::vector<double>& samples) {
    std::vector<double> elapsed;
    const TurntableProgress progress = [&elapsed](int, int, double seconds) { elapsed.push_back(seconds); };
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const GLXContext context = glXGetCurrentContext();
    glXMakeCurrent(display, None, nullptr);
    const TurntableResult result = render_turntable(render, progress);
    glXMakeCurrent(display, drawable, context);
    for (size_t k = 1; k < elapsed.size(); ++k) samples.push_back(1000.0 * (elapsed[k] - elapsed[k - 1]));
    return result;
}

}  // namespace

bool time_render(MeshModel& mesh, const BenchOptions& options) {
    if (options.frames <= 0) return true;
    namespace fs = std::filesystem;
    char folder[] = "/tmp/brushlume-bench-render-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "brushlume-bench: cannot make a temporary folder for the render stage\n");
        return false;
    }
    const RenderOptions render = batch_options(options, (fs::path(folder) / "render.avi").string());
    // Window and batch take turns, so that a change in the machine's load
    // weighs on both alike.
    std::vector<double> window, batch;
    TurntableResult result;
    for (int round = 0; round < render_rounds && result.status == exit_ok; ++round) {
        window_frames(mesh, options.frames, window);
        result = batch_frames(render, batch);
    }
    fs::remove_all(folder);
    if (result.status != exit_ok) {
        std::fprintf(stderr, "brushlume-bench: render stage: %s\n", result.error.c_str());
        return false;
    }
    print_stage("render_window", window);
    print_stage("render_batch", batch);
    const double window_ms = median_ms(window), batch_ms = median_ms(batch);
    std::printf("# render: %d x %d, window %.2f fps, batch %.2f fps (%.2fx), %d rounds of %d frames\n", render.width,
                render.height, 1000.0 / window_ms, 1000.0 / batch_ms, window_ms / batch_ms, render_rounds,
                options.frames);
    return true;
}
