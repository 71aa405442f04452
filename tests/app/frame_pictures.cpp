/*
 * Draws a single frame of the loaded model, plain or painterly, and returns the drawing area as
 * RGBA bytes, which the pixel helpers then count or bound. The frame is read from the back buffer
 * before any swap. Callers need a model in `app` and the main window current.
 */
#include "tests/app/frame_pictures.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "app_state/app_state.h"
#include "app/frame_loop.h"
#include "app/render_painterly.h"
#include "model/mesh_model.h"
#include "software_gl/split_draw.h"

namespace {

std::vector<uint8_t> read_drawing_area(int* width, int* height) {
    int x, y;
    get_viewport_area(&x, &y, width, height);
    // Four bytes a pixel keep each row a multiple of 4, so the default pack alignment adds no
    // padding. The bottom row comes first.
    std::vector<uint8_t> rgba(4 * static_cast<size_t>(*width) * static_cast<size_t>(*height));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, *width, *height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace

std::vector<uint8_t> plain_frame_picture(int* width, int* height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_model_transform(*app.model);
    glEnable(GL_LIGHTING);
    app.model->set_textured(true);
    draw_after_clear(*app.model);
    glPopMatrix();
    return read_drawing_area(width, height);
}

std::vector<uint8_t> painterly_frame_picture(int* width, int* height) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_model_transform(*app.model);
    render_painterly(*app.model, app.brush_texture, app.angle_x, app.angle_y, app.angle_z);
    glPopMatrix();
    return read_drawing_area(width, height);
}

void resize_main_window(int width, int height) {
    glutSetWindow(app.main_window);
    glutReshapeWindow(width, height);
    // The reshape is only a request, carried out while events run. After 200 turns the loop gives
    // up without reporting it.
    for (int i = 0; i < 200; ++i) {
        glutMainLoopEvent();
        if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) break;
    }
    // Callbacks run by the event loop can change the current window, so it is set again before the
    // swaps and after them.
    glutSetWindow(app.main_window);
    for (int i = 0; i < 2; ++i) {
        glutSwapBuffers();
        glutMainLoopEvent();
    }
    glutSetWindow(app.main_window);
}

size_t lit_count(const std::vector<uint8_t>& rgba) {
    size_t n = 0;
    for (size_t i = 0; i < rgba.size() / 4; ++i) n += lit(rgba, i) ? 1 : 0;
    return n;
}

// The bounds are inclusive: one lit pixel at (3, 5) gives {3, 5, 3, 5}. With none lit the start
// values remain, minimum above maximum.
std::array<int, 4> lit_bounds(const std::vector<uint8_t>& rgba, int width, int height) {
    std::array<int, 4> b = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (lit(rgba, static_cast<size_t>(y) * width + x)) {
                b[0] = std::min(b[0], x);
                b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x);
                b[3] = std::max(b[3], y);
            }
    return b;
}
