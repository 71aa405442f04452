// The memory run: the model loaded through the program's own "Load OBJ
// Model" action, drawn by the program's own frame (on_display) in the plain
// view and painted, then loaded and drawn again, the resident memory read
// after each view.
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"
#include "tools/bench/bench_runs.h"
#include "tools/bench/bench_window.h"
#include "tools/bench/resident_memory.h"

namespace fs = std::filesystem;

int run_memory(const BenchOptions& options) {
    const fs::path model_path = fs::absolute(options.model_path);
    const std::string brush = options.brush_path.empty() ? (model_path.parent_path() / "brush1.tga").string()
                                                         : fs::absolute(options.brush_path).string();
    if (!name_model_in_panel(options.model_path)) return 1;
    set_text(app.controls.brush_filename_text, brush.c_str());
    const int frames = std::max(options.frames, 1);
    std::printf("# memory: %s, %d strokes, orientation %s, %d frames in each view\n", model_path.c_str(),
                options.strokes, options.orient ? "on" : "off", frames);
    const long start_kb = resident_kb();
    on_control(ID_LOAD_BRUSH);
    long after_kb[2][2] = {};  // [load][view]: the plain view, then painted
    for (int load = 0; load < 2; ++load) {
        on_control(ID_LOAD_MODEL);
        for (int view = 0; view < 2; ++view) {
            set_int_val(app.controls.render_painterly_checkbox, view);
            for (int k = 0; k < frames; ++k) {
                glutMainLoopEvent();
                // As GLUT calls it: with the main window current, which a
                // panel redraw among the events leaves to the panel.
                glutSetWindow(app.main_window);
                on_display();
            }
            after_kb[load][view] = resident_kb();
        }
    }
    std::printf("rss_start_kb %ld\n", start_kb);
    std::printf("rss_plain_kb %ld\n", after_kb[0][0]);
    std::printf("rss_painterly_kb %ld\n", after_kb[0][1]);
    std::printf("rss_reload_plain_kb %ld\n", after_kb[1][0]);
    std::printf("rss_reload_painterly_kb %ld\n", after_kb[1][1]);
    std::printf("rss_peak_kb %ld\n", peak_resident_kb());
    const long loaded = std::max(after_kb[0][0], after_kb[0][1]);
    const long reloaded = std::max(after_kb[1][0], after_kb[1][1]);
    std::printf("rss_reload_added_percent %.1f\n",
                loaded > 0 ? 100.0 * static_cast<double>(reloaded - loaded) / static_cast<double>(loaded) : 0.0);
    std::fflush(stdout);
    return 0;
}
