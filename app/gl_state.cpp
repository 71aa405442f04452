/*
 * Sets the fixed-function state, the projection and the model's transform. set_view_projection
 * leaves the modelview matrix selected, which push_model_transform relies on for its push.
 */
#include "app/gl_state.h"

#include <GL/gl.h>

void set_fixed_gl_state() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat light_position[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat ambient[] = {0.4f, 0.4f, 0.4f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
}

void set_view_projection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void push_model_transform(float translate_z, float angle_x, float angle_y, float angle_z) {
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    // The call made last acts on the vertices first: they turn about z, then y, then x around the
    // model's origin, and only then move away from the eye, so turning never shifts that origin.
    glTranslatef(0.0f, 0.0f, -translate_z);
    glRotatef(angle_x, 1.0f, 0.0f, 0.0f);
    glRotatef(angle_y, 0.0f, 1.0f, 0.0f);
    glRotatef(angle_z, 0.0f, 0.0f, 1.0f);
}
