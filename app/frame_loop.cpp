#include "app/frame_loop.h"

#include <GL/freeglut.h>

#include "app/app_state.h"
#include "app/control_actions.h"
#include "app/end_signals.h"
#include "app/panel_view.h"
#include "model/mesh_model.h"
#include "model/split_draw.h"
#include "movie/recording.h"
#include "painterly/render_painterly.h"

void begin_model_transform() {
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

void on_display() {
    // A signal noted while recording ends the program between two frames,
    // with the movie finished.
    if (const int s = take_end_signal()) quit_program(exit_status_after(s));
    catch_end_signals(recording);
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
