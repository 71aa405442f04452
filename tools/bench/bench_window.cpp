/*
 * Opens the program's real window for the benchmark and gives its runs the steps around a frame:
 * panel values set, transform begun, pixels read, transform ended. The window has to be opened
 * first, since the rest works on its GL context or its panel controls. Each begin_frame_transform
 * needs one end_frame, with drawing and any read-back in between.
 */
#include "tools/bench/bench_window.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "model/pixel_transfer.h"
#include "app_state/app_state.h"
#include "tools/bench/bench_options.h"

void open_bench_window(int argc, char** argv, void (*display)()) {
    open_main_window(argc, argv);
    glutDisplayFunc(display);
    // Maps the windows and delivers their first reshape before any timing.
    glutMainLoopEvent();
    // Handlers run by the event pass may leave another window current.
    glutSetWindow(app.main_window);
}

void apply_panel_values(const BenchOptions& options) {
    set_int_val(app.controls.num_strokes_spinner, options.strokes);
    set_int_val(app.controls.orient_checkbox, options.orient ? 1 : 0);
    set_int_val(app.controls.render_painterly_checkbox, 1);
    if (options.jitter >= 0.0f) set_float_val(app.controls.xy_jitter_spinner, options.jitter);
    if (options.size >= 0.0f) set_float_val(app.controls.base_stroke_size_spinner, options.size);
    if (options.growth >= 0.0f) set_float_val(app.controls.stroke_growth_spinner, options.growth);
    if (options.threshold >= 0.0f) set_float_val(app.controls.gradient_threshold_spinner, options.threshold);
}

bool name_model_in_panel(const std::string& path) {
    // Made absolute first because a bare "model.obj" has an empty parent path, which chdir
    // refuses.
    const std::filesystem::path model_path = std::filesystem::absolute(path);
    // This moves the whole process, so relative paths used later start from the model's folder.
    if (chdir(model_path.parent_path().c_str()) != 0) {
        std::fprintf(stderr, "brushlume-bench: cannot enter %s\n", model_path.parent_path().c_str());
        return false;
    }
    set_text(app.controls.obj_filename_text, model_path.filename().c_str());
    return true;
}

void begin_frame_transform(const MeshModel& mesh) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_model_transform(mesh);
}

void end_frame(bool swap) {
    glPopMatrix();
    if (swap) glutSwapBuffers();
}

std::vector<uint8_t> read_drawing_area(int* width, int* height) {
    int x, y;
    get_viewport_area(&x, &y, width, height);
    std::vector<uint8_t> rgba(4 * static_cast<size_t>(*width) * static_cast<size_t>(*height));
    if (rgba.empty()) return rgba;
    glFinish();
    // The picture is still in the back buffer only before the swap, whose effect on that buffer is
    // undefined.
    glReadBuffer(GL_BACK);
    begin_pixel_transfer(4);
    glReadPixels(x, y, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    end_pixel_transfer();
    return rgba;
}
