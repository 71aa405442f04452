// brushlume-bench: see bench_usage (--help) for what it measures.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/control_actions.h"
#include "model/mesh_model.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/virtual_display.h"
#include "tools/mesh_generator.h"

namespace {

// The timings draw their frames themselves; events only need a handler.
void idle_display() {}

// Without a path of its own the brush is the brush1.tga beside the model. The model's path is made
// absolute first, since a bare name such as ball.obj has an empty parent. load_brush_image takes
// no path, so the control's text must be set before it.
void load_brush(const BenchOptions& options) {
    namespace fs = std::filesystem;
    const std::string brush = options.brush_path.empty()
                                  ? (fs::absolute(options.model_path).parent_path() / "brush1.tga").string()
                                  : options.brush_path;
    set_text(app.controls.brush_filename_text, brush.c_str());
    load_brush_image();
}

// Runs the timings in turn on one mesh. A part that fails only clears same and the rest still run;
// the exit code is then 1.
int run_timings(const BenchOptions& options) {
    std::printf("# model %s, %d strokes, orientation %s, %s algorithms, %d frames, %d runs\n",
                options.model_path.c_str(), options.strokes, options.orient ? "on" : "off",
                options.reference ? "reference" : "fast", options.frames, options.runs);
    bool same = true;
    if (options.tinyobj && !time_tinyobj_load(options.model_path, options.runs)) same = false;
    std::unique_ptr<MeshModel> mesh = time_load(options.model_path, options.runs);
    // Set from this mesh's extent before any frame is drawn.
    fit_translate_z(mesh->extent());
    int x, y, width, height;
    get_viewport_area(&x, &y, &width, &height);
    std::printf("# %d faces, drawing area %d x %d\n", mesh->face_count, width, height);
    if (!time_seeding(*mesh, options)) same = false;
    // The brush is needed only when frames are drawn with it, so plain runs and runs of no frames
    // skip the load.
    if (options.frames > 0 && !options.plain) load_brush(options);
    // The status timing takes the place of the frame timing and has no result that could clear
    // same.
    if (options.status) {
        time_status(*mesh, options);
    } else if (!time_frames(*mesh, options)) {
        same = false;
    }
    if (options.movie && !options.plain && !time_movie_writes(*mesh, options)) same = false;
    if (options.render && !time_render(*mesh, options)) same = false;
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    std::string error;
    // Exit code 2 stands for a wrong command line, 1 for a run that failed.
    if (!parse_bench_options(argc, argv, options, error)) {
        std::fprintf(stderr, "brushlume-bench: %s (--help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(bench_usage(), stdout);
        return 0;
    }
    // Comes before everything that reads a model, so one command can write a mesh and then measure
    // it. Without a model path, writing was the whole task.
    if (!options.mesh_path.empty()) {
        if (!write_sphere_obj(options.mesh_path, options.mesh_faces)) {
            std::fprintf(stderr, "brushlume-bench: cannot write %s\n", options.mesh_path.c_str());
            return 1;
        }
        std::printf("# wrote %s, a sphere of about %ld faces\n", options.mesh_path.c_str(), options.mesh_faces);
        if (options.model_path.empty()) return 0;
    }
    // Offscreen, as brushlume-render draws: no window or display.
    if (!options.painter_memory.empty()) return run_painter_memory(options);
    if (options.painters) return time_painters(options) ? 0 : 1;
    // The display has to answer before the window is opened, as freeglut ends the process when it
    // cannot connect.
    if (!ensure_display()) return 1;
    open_bench_window(argc, argv, idle_display);
    apply_panel_values(options);
    // One kind of run per process, the first that matches: soak goes before memory, memory before
    // material loads, and the timings are what is left.
    const int status = options.soak_seconds > 0     ? run_soak(options)
                       : options.memory             ? run_memory(options)
                       : options.material_names > 0 ? run_material_loads(options)
                                                    : run_timings(options);
    // The results go out before the window system is taken down, so trouble there cannot lose
    // them.
    std::fflush(stdout);
    // The X connection closes before the server that serves it goes.
    glutExit();
    stop_virtual_display();
    return status;
}
