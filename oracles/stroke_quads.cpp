/*
 * Draws one anchor's stroke as a textured quad: projects the anchor to a pixel, takes colour, size
 * and angle from the images there, and builds the quad around the anchor in model space.
 */
#include "oracles/stroke_quads.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cassert>

#include "model/mesh_model.h"
#include "painterly/frame_images.h"
#include "painterly_gl/stroke_projection.h"
#include "oracles/window_orientation.h"

bool draw_stroke(const MeshModel& model, int32_t anchor, const FrameImages& images,
                 const ProjectionState& projection, const StrokeControls& controls, float angle_x, float angle_y,
                 float angle_z) {
    assert(anchor >= 0 && static_cast<size_t>(anchor) < model.anchors.size());
    const Vector3& p = model.anchors[anchor];
    double wx, wy, wz;
    // Projection comes before the matrix push and the random draws, so both early returns leave
    // the matrix stack and the random sequence untouched.
    if (gluProject(p.x, p.y, p.z, projection.modelview, projection.projection, projection.viewport, &wx, &wy,
                   &wz) != GL_TRUE)
        return false;
    int px, py;
    if (!stroke_pixel(wx, wy, images.width, images.height, &px, &py)) return false;

    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // Undo the model's rotation, so the stroke faces the viewer.
    glRotatef(-angle_z, 0.0f, 0.0f, 1.0f);
    // Z, y, x with negated angles cancels a model rotation issued as x, y, z, since each call
    // multiplies on the right.
    glRotatef(-angle_y, 0.0f, 1.0f, 0.0f);
    glRotatef(-angle_x, 1.0f, 0.0f, 0.0f);
    const StrokeAttributes s = stroke_attributes(images, px, py, controls, model.extent());
    glColor4f(s.red, s.green, s.blue, 1.0f);
    // Equal growth in x and y, so the turn below does not skew the quad.
    glScalef(s.growth_scale, s.growth_scale, 1.0f);
    if (controls.orient) {
        const float angle = stroke_angle_at(px, py, images.gradient_x.data(), images.gradient_y.data(),
                                            images.edge_mask.data(), images.width, images.height);
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
    }
    float corner_x[4], corner_y[4];
    stroke_corners(s, corner_x, corner_y);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(stroke_tex_s[k], stroke_tex_t[k]);
        glVertex3f(corner_x[k], corner_y[k], 0.0f);
    }
    glEnd();
    // Brings back the frame's model transform, which the next stroke starts from.
    glPopMatrix();
    return true;
}
