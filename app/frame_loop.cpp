/*
 * Draws the main window's frames and keeps them coming. on_display first deals with a noted end
 * signal, then advances the angles, sets the view, draws the model in one of two styles, lets a
 * running recording take its step and swaps the buffers. Without a model it only clears and swaps.
 */
#include "app/frame_loop.h"

#include <GL/freeglut.h>

#include "app/control_actions.h"
#include "gl_state/fixed_gl_state.h"
#include "app/panel_view.h"
#include "app/render_painterly.h"
#include "app/status_view.h"
#include "base/signals.h"
#include "model/mesh_model.h"
#include "recording/recording.h"
#include "software_gl/split_draw.h"
#include "app_state/app_state.h"

void set_window_view(const MeshModel* model) {
    int x, y, w, h;
    get_viewport_area(&x, &y, &w, &h);
    if (model)
        set_view_projection(w, h, get_float_val(app.controls.translate_z_spinner), model->box.radius);
    else
        set_view_projection(w, h);
}

void begin_model_transform(const MeshModel& model) {
    // The speeds are degrees per displayed frame, not per second: 0.5 turns the model 30 degrees a
    // second at 60 frames a second, and 15 at 30.
    app.angle_x += get_float_val(app.controls.rotation_speed_x_spinner);
    app.angle_y += get_float_val(app.controls.rotation_speed_y_spinner);
    app.angle_z += get_float_val(app.controls.rotation_speed_z_spinner);
    // "Translate (Z)" may have moved since the last frame: the clipping
    // distances follow it.
    set_window_view(&model);
    push_model_transform(get_float_val(app.controls.translate_z_spinner), app.angle_x, app.angle_y, app.angle_z,
                         model.box.centre);
}

void on_display() {
    // A signal noted while recording ends the program between two frames,
    // with the movie finished.
    if (const int s = take_end_signal()) quit_program(exit_status_after(s));
    catch_end_signals(app.recording);
    const double started = status_clock_seconds();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (app.model) {
        begin_model_transform(*app.model);
        if (get_int_val(app.controls.render_painterly_checkbox) == 1) {
            render_painterly(*app.model, app.brush_texture, app.angle_x, app.angle_y, app.angle_z);
        } else {
            // Turned on again for each plain frame, because a painterly frame leaves lighting off.
            glEnable(GL_LIGHTING);
            app.model->set_textured(true);
            draw_after_clear(*app.model);
        }
        // Sees frame_counter before this frame is counted.
        if (app.recording) recording_step();
        app.frame_counter++;
        glPopMatrix();
    }
    glutSwapBuffers();
    status_after_frame(started);
    glutPostRedisplay();
}

void on_idle() {
    // glutPostRedisplay marks the current window, which may be the panel's subwindow after its
    // callbacks.
    if (glutGetWindow() != app.main_window) glutSetWindow(app.main_window);
    panel_view_refresh_if_changed();
    glutPostRedisplay();
}
