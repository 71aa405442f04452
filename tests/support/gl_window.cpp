/*
 * Keeps one GLUT window for the process and brings it to the wanted size. The static id is 0 until
 * the first call creates the window, so the set-up runs once and later calls reuse it. Events are
 * handled by hand, as glutMainLoop is not entered here.
 */
#include "tests/support/gl_window.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "gl_state/fixed_gl_state.h"
#include "model/image_library.h"

namespace {

int window = 0;

}  // namespace

int open_test_window(int width, int height) {
    if (window == 0) {
        // The last 0 keeps a value that is already set.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        int argc = 1;
        char name[] = "brushlume_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
        glutInitWindowSize(width, height);
        window = glutCreateWindow("brushlume tests");
        // freeglut ends the process when it has to redraw a window without a display callback.
        glutDisplayFunc([] {});
        init_image_library();
    }
    glutSetWindow(window);
    if (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height) {
        glutReshapeWindow(width, height);
        // A reshape is only a request; its answer arrives with the events, within 100 rounds at
        // most.
        for (int i = 0; i < 100; ++i) {
            glutMainLoopEvent();
            if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) break;
        }
    }
    // The window mapped and its first events handled before anything draws.
    for (int i = 0; i < 5; ++i) glutMainLoopEvent();
    glutSetWindow(window);
    return window;
}

void set_program_gl_state(int width, int height) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    set_view_projection(width, height);
    set_fixed_gl_state();
}
