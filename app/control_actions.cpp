#include "app/control_actions.h"

#include <GL/gl.h>
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "base/report.h"
#include "model/image_texture.h"
#include "model/mesh_model.h"
#include "movie/recording.h"
#include "state/app_state.h"
#include "state/control_limits.h"

namespace {

void load_model() {
    // The old record's movie ends here, with the button back to "Record AVI",
    // rather than being left running on a record nothing draws any more.
    finish_recording();
    delete app.model;
    app.model = new MeshModel();
    app.model->load_obj(".", get_text(app.controls.obj_filename_text));
    app.model->seed_strokes(get_int_val(app.controls.num_strokes_spinner));
    fit_translate_z(app.model->extent());
    // A load frees the old mesh and builds a new one, tens of megabytes in
    // blocks of every size; the kept-memory setting of start-up would hold
    // the gaps this leaves in the heap for good, growing with every reload.
    malloc_trim(0);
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
        load_model();
        break;
    case ID_NUM_STROKES:
        if (app.model) app.model->seed_strokes(get_int_val(app.controls.num_strokes_spinner));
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
    default:
        break;
    }
}

void load_brush_image() {
    const std::string name = get_text(app.controls.brush_filename_text);
    // The replaced brush is deleted whatever the outcome: a failed load
    // leaves no brush at all, not the previous one.
    if (app.brush_texture != 0) glDeleteTextures(1, &app.brush_texture);
    // Through the checked load: a truncated or absurdly sized image file is
    // refused before the image library can hang or crash on it.
    app.brush_texture = load_image_texture(name);
    if (app.brush_texture != 0)
        report_line("Image %s loaded.", name.c_str());
    else
        report_line("Could not load image %s!", name.c_str());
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
    default:
        break;
    }
}

void on_mouse(int, int, int, int) {}

void on_motion(int, int) {}

void quit_program(int status) {
    finish_recording();
    std::exit(status);
}
