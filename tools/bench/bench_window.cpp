#include "tools/bench/bench_window.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <GL/freeglut.h>

#include "app/app_state.h"
#include "app/gl_state.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "model/mesh_model.h"
#include "movie/system_services.h"
#include "tools/bench/bench_options.h"

namespace {

// The panel is docked before the picture is reshaped, as in the program; a
// window without a reshape handler would get freeglut's default viewport
// over the whole window, panel included.
void bench_reshape(int width, int height) {
    dock_panel_view(width, height);
    on_reshape(width, height);
}

}  // namespace

void open_bench_window(int argc, char** argv, void (*display)()) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowPosition(50, 50);
    glutInitWindowSize(800, 600);
    main_window = glutCreateWindow("Brushlume");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutDisplayFunc(display);
    glutReshapeFunc(bench_reshape);

    ilInit();
    iluInit();
    ilutRenderer(ILUT_OPENGL);

    create_panel_view(main_window, 800, 600);
    set_screen_size(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    glutSetWindow(main_window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Leaves the modelview at identity, as the light's position needs.
    on_reshape(800, 600);
    set_fixed_gl_state();
    // Maps the windows and delivers their first reshape before any timing.
    glutMainLoopEvent();
    glutSetWindow(main_window);
}

void apply_panel_values(const BenchOptions& options) {
    set_int_val(num_strokes_spinner, options.strokes);
    set_int_val(orient_checkbox, options.orient ? 1 : 0);
    set_int_val(render_painterly_checkbox, 1);
    if (options.jitter >= 0.0f) set_float_val(xy_jitter_spinner, options.jitter);
    if (options.size >= 0.0f) set_float_val(base_stroke_size_spinner, options.size);
    if (options.growth >= 0.0f) set_float_val(stroke_growth_spinner, options.growth);
    if (options.threshold >= 0.0f) set_float_val(gradient_threshold_spinner, options.threshold);
}

void place_model_in_view(const MeshModel& mesh) {
    const float e = mesh.extent();
    set_float_limits(translate_z_spinner, 0.0f, 2.0f * e);
    set_float_val(translate_z_spinner, 1.25f * e);
    set_speed(translate_z_spinner, 0.5f);
}

void begin_frame_transform() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -get_float_val(translate_z_spinner));
    angle_x += get_float_val(rotation_speed_x_spinner);
    angle_y += get_float_val(rotation_speed_y_spinner);
    angle_z += get_float_val(rotation_speed_z_spinner);
    glRotatef(angle_x, 1.0f, 0.0f, 0.0f);
    glRotatef(angle_y, 0.0f, 1.0f, 0.0f);
    glRotatef(angle_z, 0.0f, 0.0f, 1.0f);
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
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}
