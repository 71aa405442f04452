// Sending the mesh to GL.  The texture state comes first in either case:
// bound and enabled when the model has a texture and asks for it, otherwise
// disabled with the colour at white, so an untextured model draws white
// under the caller's lighting.
//
// draw sends the model's flattened arrays (model/mesh_arrays.h): the same
// primitives, in the same order, with the same values as immediate mode,
// hence the same pixels, in about half the time on large meshes.
#define GL_GLEXT_PROTOTYPES
#include "model/mesh_draw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "model/mesh_model.h"

void set_mesh_texture_state(const MeshModel& m) {
    if (m.texture != 0 && m.textured) {
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void send_mesh_corners(const MeshArrays& a, CornerRange range) {
    if (range.begin >= range.end) return;
    // The caller's client arrays and buffer binding come back afterwards.
    GLint array_buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = 8 * sizeof(float);
    glTexCoordPointer(2, GL_FLOAT, stride, a.corners.data());
    glNormalPointer(GL_FLOAT, stride, a.corners.data() + 2);
    glVertexPointer(3, GL_FLOAT, stride, a.corners.data() + 5);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const DrawRun& run : a.runs) {
        const size_t first = std::max<size_t>(run.first, range.begin);
        const size_t end = std::min<size_t>(run.first + run.count, range.end);
        if (first < end)
            glDrawArrays(run.quads ? GL_QUADS : GL_TRIANGLES, static_cast<GLint>(first),
                         static_cast<GLsizei>(end - first));
    }
    glPopClientAttrib();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
}

void leave_last_corner_current(const MeshArrays& a) {
    // Drawing from arrays leaves the current normal and texture coordinate
    // undefined; immediate mode leaves the last corner's.
    if (!a.has_last) return;
    glNormal3f(a.last_normal[0], a.last_normal[1], a.last_normal[2]);
    glTexCoord2f(a.last_tex[0], a.last_tex[1]);
}

void draw_mesh_arrays(const MeshModel& m, const MeshArrays& a) {
    set_mesh_texture_state(m);
    send_mesh_corners(a, {0, a.corners.size() / 8});
    leave_last_corner_current(a);
}

void MeshModel::draw() {
    if (!mesh_arrays_current(*this, draw_arrays)) build_mesh_arrays(*this, draw_arrays);
    draw_mesh_arrays(*this, draw_arrays);
}
