#include "app/frame_loop.h"

#include <GL/freeglut.h>

#include "app/app_state.h"
#include "app/gl_state.h"
#include "app/panel_view.h"
#include "app/render_painterly.h"
#include "model/mesh_model.h"
#include "model/split_draw.h"
#include "movie/recording.h"

void begin_model_transform() {
    angle_x += get_float_val(rotation_speed_x_spinner);
    angle_y += get_float_val(rotation_speed_y_spinner);
    angle_z += get_float_val(rotation_speed_z_spinner);
    push_model_transform(get_float_val(translate_z_spinner), angle_x, angle_y, angle_z);
}

void on_display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (model) {
        begin_model_transform();
        if (get_int_val(render_painterly_checkbox) == 1) {
            render_painterly(*model, brush_texture, angle_x, angle_y, angle_z);
        } else {
            glEnable(GL_LIGHTING);
            model->set_textured(true);
            draw_after_clear(*model);
        }
        // Sees frame_counter before this frame is counted.
        if (recording) recording_step();
        frame_counter++;
        glPopMatrix();
    }
    glutSwapBuffers();
    glutPostRedisplay();
}

void on_idle() {
    if (glutGetWindow() != main_window) glutSetWindow(main_window);
    panel_view_refresh_if_changed();
    glutPostRedisplay();
}
