/*
 * Sends a mesh to GL corner by corner, looking up normal, texture coordinate and position through
 * separate index lists.
 */
#include "reference/immediate_mesh.h"

#include <GL/gl.h>

#include "model/mesh_draw.h"
#include "model/mesh_model.h"

void draw_immediate(const MeshModel& m) {
    set_mesh_texture_state(m);
    for (int32_t f = 0; f < m.face_count; ++f) {
        // Triangles take four index slots too, so face 2 starts at 8 whatever came before it; a
        // triangle's fourth slot is not read.
        const size_t first = 4 * static_cast<size_t>(f);
        const int corners = m.is_triangle[static_cast<size_t>(f)] == 1 ? 3 : 4;
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int k = 0; k < corners; ++k) {
            const Vector3& n = m.normals[static_cast<size_t>(m.normal_indices[first + k])];
            const TexCoord2& t = m.tex_coords[static_cast<size_t>(m.tex_coord_indices[first + k])];
            const Vector3& v = m.vertices[static_cast<size_t>(m.vertex_indices[first + k])];
            // Normal and texture coordinate must precede glVertex3d, which takes the current
            // values.
            glNormal3f(n.x, n.y, n.z);
            const float s = t.u + m.tex_offset_u;
            const float r = m.tex_offset_v - t.v;
            glTexCoord2f(s, r);
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
}
