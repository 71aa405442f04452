/*
 * Sets lights, blending, camera and model transform in the current OpenGL context, which must
 * exist before a call. set_view_projection leaves the modelview at identity, the state
 * set_fixed_gl_state needs, and push_model_transform then multiplies onto that matrix.
 */
#include "gl_state/fixed_gl_state.h"

#include <GL/gl.h>

#include "gl_state/view_frustum.h"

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

void set_view_projection(int width, int height, float distance, float radius) {
    const ViewFrustum f = view_frustum(width, height, distance, radius);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near_distance, f.far_distance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void push_model_transform(float translate_z, float angle_x, float angle_y, float angle_z, const Vector3& centre) {
    glColor3f(1.0f, 1.0f, 1.0f);
    glPushMatrix();
    // OpenGL applies the last transform given to a vertex first: the centre moves to the origin,
    // the turns follow about z, y and x, and the push away from the eye comes last.
    glTranslatef(0.0f, 0.0f, -translate_z);
    glRotatef(angle_x, 1.0f, 0.0f, 0.0f);
    glRotatef(angle_y, 0.0f, 1.0f, 0.0f);
    glRotatef(angle_z, 0.0f, 0.0f, 1.0f);
    if (centre.x != 0.0f || centre.y != 0.0f || centre.z != 0.0f) glTranslatef(-centre.x, -centre.y, -centre.z);
}
