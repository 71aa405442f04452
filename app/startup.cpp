#include "app/startup.h"

#include <GL/freeglut.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_input/command_line.h"
#include "app/control_actions.h"
#include "app/end_signals.h"
#include "app/frame_loop.h"
#include "gl_state/fixed_gl_state.h"
#include "app/panel_view.h"
#include "app/status_view.h"
#include "base/frame_memory.h"
#include "base/report.h"
#include "model/image_library.h"
#include "model/mesh_model.h"
#include "recording/recording.h"
#include "movie/system_services.h"
#include "app_state/app_state.h"
#include "control_limits/control_limits.h"

namespace {

// The panel's handlers come first: the subwindow is docked before the
// picture is reshaped, and keys go to an active panel control instead of
// the picture.
void main_reshape(int width, int height) {
    dock_panel_view(width, height);
    on_reshape(width, height);
}

void main_keyboard(unsigned char key, int x, int y) {
    if (panel_view_takes_keys())
        panel_view_key(key, true);
    else
        on_keyboard(key, x, y);
}

void main_keyboard_up(unsigned char key, int, int) {
    if (panel_view_takes_keys()) panel_view_key(key, false);
}

// The program has no special-key handler of its own; an active panel
// control still gets the arrows and function keys.
void main_special(int key, int, int) {
    if (panel_view_takes_keys()) panel_view_special_key(key, true);
}

void main_special_up(int key, int, int) {
    if (panel_view_takes_keys()) panel_view_special_key(key, false);
}

// A click gives the keys back to the picture; the wheel (reported as
// further buttons) does not, so a half-typed name survives it.
void main_mouse(int button, int state, int x, int y) {
    const bool click = button == GLUT_LEFT_BUTTON || button == GLUT_MIDDLE_BUTTON || button == GLUT_RIGHT_BUTTON;
    if (click && state == GLUT_DOWN) panel_view_release_focus();
    on_mouse(button, state, x, y);
}

// Closing the window by the window manager ends the program like "Quit".
// freeglut also calls this while the process is already exiting (status 10
// from the model loader, say), so it must not call exit itself.
void main_close() {
    finish_recording();
    glutLeaveMainLoop();
}

// The files named on the command line, loaded as their buttons load them:
// the brush first, so that the model's first painted frame has it.
void load_named_files(const CommandLine& line) {
    if (line.has_brush) {
        set_text(app.controls.brush_filename_text, line.brush.c_str());
        load_brush_image();
    }
    if (line.has_model) {
        set_text(app.controls.obj_filename_text, model_field_text(line.model).c_str());
        on_control(ID_LOAD_MODEL);
    }
}

// freeglut takes the size of a -geometry that gives none as given (a size
// it never read), so each part left out is filled in from the window's
// initial size and place.  False when `given` is no geometry.
bool complete_geometry(const std::string& given, std::string* complete) {
    int x = initial_window_x, y = initial_window_y;
    unsigned width = initial_window_width, height = initial_window_height;
    const int parts = XParseGeometry(given.c_str(), &x, &y, &width, &height);
    if (parts == NoValue) return false;
    char text[96];
    std::snprintf(text, sizeof text, "%ux%u%c%d%c%d", width, height, (parts & XNegative) ? '-' : '+', std::abs(x),
                  (parts & YNegative) ? '-' : '+', std::abs(y));
    *complete = text;
    return true;
}

// The arguments glutInit reads: the program's name and freeglut's own
// options, a geometry completed.  Empty, with the reason in *error, for a
// geometry that is none.
std::vector<std::string> window_arguments(const char* program, const CommandLine& line, std::string* error) {
    std::vector<std::string> args = {program};
    for (size_t i = 0; i < line.window_options.size(); ++i) {
        args.push_back(line.window_options[i]);
        if (line.window_options[i] != "-geometry") continue;
        const std::string& given = line.window_options[++i];
        std::string complete;
        if (!complete_geometry(given, &complete)) {
            *error = "-geometry: \"" + given + "\" is not a geometry (WIDTHxHEIGHT+X+Y)";
            return {};
        }
        args.push_back(complete);
    }
    return args;
}

}  // namespace

void on_reshape(int, int) {
    // The drawing area starts at the window's origin: the panel is docked at
    // its right.
    set_window_view(app.model);
}

void start_up(int argc, char** argv) {
    CommandLine line = parse_command_line(argc, argv);
    if (line.action == CommandLine::Action::help) {
        report_line("%s", command_line_usage());
        std::exit(0);
    }
    // The windowing library is given its own options and none of ours.
    static std::vector<std::string> window_args;
    if (line.action == CommandLine::Action::run) {
        window_args = window_arguments(argv[0], line, &line.error);
        if (window_args.empty()) line.action = CommandLine::Action::usage_error;
    }
    if (line.action == CommandLine::Action::usage_error) {
        report_error_line("brushlume: %s", line.error.c_str());
        report_error_line("%s", command_line_usage());
        std::exit(2);
    }
    std::vector<char*> window_argv;
    for (std::string& arg : window_args) window_argv.push_back(&arg[0]);
    window_argv.push_back(nullptr);
    open_main_window(static_cast<int>(window_args.size()), window_argv.data());
    load_named_files(line);
    glutMainLoop();
    std::exit(0);
}

void open_main_window(int argc, char** argv) {
    keep_freed_frame_memory();
    // Before glutInit, so that a -geometry it reads takes their place.
    glutInitWindowPosition(initial_window_x, initial_window_y);
    glutInitWindowSize(initial_window_width, initial_window_height);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    app.main_window = glutCreateWindow("Brushlume");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    glutDisplayFunc(on_display);
    glutReshapeFunc(main_reshape);
    glutKeyboardFunc(main_keyboard);
    glutKeyboardUpFunc(main_keyboard_up);
    glutSpecialFunc(main_special);
    glutSpecialUpFunc(main_special_up);
    glutMouseFunc(main_mouse);
    glutMotionFunc(on_motion);
    glutCloseFunc(main_close);

    init_image_library();

    create_panel_view(app.main_window, initial_window_width, initial_window_height);
    app.recording = false;
    glutIdleFunc(on_idle);

    set_screen_size(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    start_status_area();
    set_before_fatal_exit(finish_recording);
    finish_recording_when_display_is_lost();

    glutSetWindow(app.main_window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    on_reshape(initial_window_width, initial_window_height);
    set_fixed_gl_state();
}
