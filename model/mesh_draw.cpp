// Sending the mesh to GL.  The texture state comes first in either case:
// bound and enabled when the model has a texture and asks for it, otherwise
// disabled with the colour at white, so an untextured model draws white
// under the caller's lighting.
#include "model/mesh_draw.h"

#include <GL/gl.h>

#include "model/mesh_model.h"

namespace {

void set_texture_state(const MeshModel& m) {
    if (m.texture != 0 && m.textured) {
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

}  // namespace

void draw_immediate(const MeshModel& m) {
    set_texture_state(m);
    for (int32_t f = 0; f < m.face_count; ++f) {
        const size_t first = 4 * static_cast<size_t>(f);
        const int corners = m.is_triangle[static_cast<size_t>(f)] == 1 ? 3 : 4;
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int k = 0; k < corners; ++k) {
            const Vector3& n = m.normals[static_cast<size_t>(m.normal_indices[first + k])];
            const TexCoord2& t = m.tex_coords[static_cast<size_t>(m.tex_coord_indices[first + k])];
            const Vector3& v = m.vertices[static_cast<size_t>(m.vertex_indices[first + k])];
            glNormal3f(n.x, n.y, n.z);
            const float s = t.u + m.tex_offset_u;
            const float r = m.tex_offset_v - t.v;
            glTexCoord2f(s, r);
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
}

void MeshModel::draw() { draw_immediate(*this); }
