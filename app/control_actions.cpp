#include "app/control_actions.h"

#include <GL/freeglut.h>
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/render_painterly.h"
#include "app/style_actions.h"
#include "app_input/picture_drag.h"
#include "base/report.h"
#include "gl_state/view_frustum.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "recording/recording.h"
#include "app_state/app_state.h"
#include "control_limits/control_limits.h"

namespace {

// GLUT reports the wheel, with no wheel handler registered, as presses of
// these two buttons, one per notch.
constexpr int wheel_away_button = 3;
constexpr int wheel_toward_button = 4;

PictureDrag picture_drag;  // the left button: turning
PictureDrag pan_drag;      // the middle button: panning

// The file is read before anything is let go: a name that cannot be opened
// leaves the loaded model, its movie, its pose and the panel as they were.
// The old record goes before the new one is made, so that a reload holds
// one mesh at a time.
void load_model(bool must_open) {
    const std::string name = get_text(app.controls.obj_filename_text);
    std::string bytes;
    const FileRead got = MeshModel::read_obj_bytes(".", name.c_str(), bytes);
    if (got == FileRead::unreadable) {
        const std::string path = "./" + name;
        if (must_open) report_fatal(10, "File %s could not be opened!", path.c_str());
        report_error_line("File %s could not be opened!", path.c_str());
        return;
    }
    // The old record's movie ends here, with the button back to "Record AVI",
    // rather than being left running on a record nothing draws any more.
    finish_recording();
    delete app.model;
    app.model = new MeshModel();
    std::vector<std::string> report;
    app.model->load_obj_bytes(got, std::move(bytes), ".", name.c_str(), report);
    for (const std::string& line : report) report_line("%s", line.c_str());
    app.model->seed_strokes(get_int_val(app.controls.num_strokes_spinner));
    fit_translate_z(app.model->extent());
    app.pan_x = app.pan_y = 0.0f;
    note_model_loaded(app.status, name, app.model->vertex_count, app.model->face_count, app.model->anchor_count);
    // A load frees the old mesh and builds a new one, tens of megabytes in
    // blocks of every size; the kept-memory setting of start-up would hold
    // the gaps this leaves in the heap for good, growing with every reload.
    malloc_trim(0);
}

// "Translate (Z)" at the distance that fits the model's bounding sphere in
// the drawing area as it is shaped now, the pan undone, so that the model
// stands whole in the middle of the picture at any turn.  Its upper limit
// grows to that distance where a narrow area needs more than 2 e.
void frame_model() {
    if (!app.model) return;
    int x, y, w, h;
    get_viewport_area(&x, &y, &w, &h);
    const float distance = framing_distance(w, h, app.model->box.radius);
    Control* translate = app.controls.translate_z_spinner;
    if (distance > translate->limit_high) set_float_limits(translate, translate->limit_low, distance);
    set_float_val(translate, distance);
    app.pan_x = app.pan_y = 0.0f;
}

// The pose and distance a load gives: unturned, not shifted, "Translate
// (Z)" at 1.25 e within 0..2 e.
void reset_view() {
    app.angle_x = app.angle_y = app.angle_z = 0.0f;
    app.pan_x = app.pan_y = 0.0f;
    if (app.model) fit_translate_z(app.model->extent());
}

// Through the control, as the spinner would take it, so that the panel
// shows the new distance.  Before the first model it has no limits, and
// there is nothing to move.
void wheel_notch(int notches) {
    Control* translate = app.controls.translate_z_spinner;
    if (!translate->has_limits) return;
    set_float_val(translate,
                  wheel_translate(get_float_val(translate), translate->limit_low, translate->limit_high, notches));
}

void stop_rotating() {
    set_float_val(app.controls.rotation_speed_x_spinner, 0.0f);
    set_float_val(app.controls.rotation_speed_y_spinner, 0.0f);
    set_float_val(app.controls.rotation_speed_z_spinner, 0.0f);
}

}  // namespace

void fit_translate_z(float extent) {
    set_float_limits(app.controls.translate_z_spinner, translate_z_per_extent.low * extent,
                     translate_z_per_extent.high * extent);
    set_float_val(app.controls.translate_z_spinner, translate_z_per_extent.initial * extent);
    set_speed(app.controls.translate_z_spinner, translate_z_per_extent.speed);
}

void on_control(int id) {
    switch (id) {
    case ID_LOAD_BRUSH:
        load_brush_image();
        break;
    case ID_LOAD_MODEL:
        load_model(false);
        break;
    case ID_NUM_STROKES:
        if (app.model) {
            app.model->seed_strokes(get_int_val(app.controls.num_strokes_spinner));
            note_strokes_seeded(app.status, app.model->anchor_count);
        }
        break;
    case ID_STOP_ROTATING:
        stop_rotating();
        break;
    case ID_RECORD:
        on_record_button();
        break;
    case ID_RESET_ROTATIONS:
        app.angle_x = app.angle_y = app.angle_z = 0.0f;
        break;
    case ID_FRAME_MODEL:
        frame_model();
        break;
    case ID_RESET_VIEW:
        reset_view();
        break;
    case ID_SAVE_PICTURE:
        app.picture_requested = true;
        break;
    case ID_CHOOSE_STYLE:
        choose_style();
        break;
    case ID_CHOOSE_PAINTER:
        choose_painter();
        break;
    case ID_LOAD_STYLE:
        load_style();
        break;
    case ID_SAVE_STYLE:
        save_style();
        break;
    default:
        break;
    }
}

void load_brush_image() {
    const std::string name = get_text(app.controls.brush_filename_text);
    // Through the checked load: a truncated or absurdly sized image file is
    // refused before the image library can hang or crash on it.  The brush
    // in use is replaced only by one that loaded.
    const unsigned loaded = load_image_texture(name);
    if (loaded == 0) {
        report_failure_line("Could not load image %s!", name.c_str());
        return;
    }
    if (app.brush_texture != 0) glDeleteTextures(1, &app.brush_texture);
    app.brush_texture = loaded;
    forget_window_brush();
    report_line("Image %s loaded.", name.c_str());
}

void on_keyboard(unsigned char key, int, int) {
    switch (key) {
    case 27:
    case 'q':
        quit_program(0);
    case 'd':
        app.angle_x += 1.0f;
        break;
    case 'f':
        app.angle_x -= 1.0f;
        break;
    case 'e':
        app.angle_y += 1.0f;
        break;
    case 'g':
        app.angle_y -= 1.0f;
        break;
    case 'p':
        app.picture_requested = true;
        break;
    default:
        break;
    }
}

void on_special_key(int key, int, int) {
    if (key == GLUT_KEY_HOME) frame_model();
}

void on_mouse(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN)
            begin_drag(picture_drag, x, y);
        else
            end_drag(picture_drag);
    } else if (button == GLUT_MIDDLE_BUTTON) {
        if (state == GLUT_DOWN)
            begin_drag(pan_drag, x, y);
        else
            end_drag(pan_drag);
    } else if (state == GLUT_DOWN && (button == wheel_away_button || button == wheel_toward_button)) {
        wheel_notch(button == wheel_away_button ? 1 : -1);
    }
}

void on_motion(int x, int y) {
    const DragTurn turn = drag_to(picture_drag, x, y);
    app.angle_x += turn.about_x;
    app.angle_y += turn.about_y;
    int area_x, area_y, area_w, area_h;
    get_viewport_area(&area_x, &area_y, &area_w, &area_h);
    const DragShift shift = pan_to(pan_drag, x, y, get_float_val(app.controls.translate_z_spinner), area_h);
    app.pan_x += shift.x;
    app.pan_y += shift.y;
}

void load_named_model() { load_model(true); }

void quit_program(int status) {
    finish_recording();
    std::exit(status);
}
