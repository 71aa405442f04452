/*
 * Sends the mesh to OpenGL one face at a time, changing texture state and offsets only where the
 * material changes.
 */
#include "oracles/immediate_mesh.h"

#include <GL/gl.h>

#include "model/mesh_draw.h"
#include "model/mesh_model.h"

void draw_immediate(const MeshModel& m) {
    // The loop below would set no state for a model without faces.
    if (m.face_count == 0) set_mesh_texture_state(m);
    float offset_u = 0.0f, offset_v = 0.0f;
    for (int32_t f = 0; f < m.face_count; ++f) {
        // A face of another material than the one before: its texture state
        // first, between two faces.
        const int32_t material = face_material(m, f);
        // Testing f == 0 first keeps face -1 from being looked up.
        if (f == 0 || material != face_material(m, f - 1)) {
            set_material_texture_state(m, material);
            material_offsets(m, material, &offset_u, &offset_v);
        }
        // A triangle also takes four index slots, its last one unread, so face 2 starts at 8.
        const size_t first = 4 * static_cast<size_t>(f);
        const int corners = m.is_triangle[static_cast<size_t>(f)] == 1 ? 3 : 4;
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int k = 0; k < corners; ++k) {
            const Vector3& n = m.normals[static_cast<size_t>(m.normal_indices[first + k])];
            const TexCoord2& t = m.tex_coords[static_cast<size_t>(m.tex_coord_indices[first + k])];
            const Vector3& v = m.vertices[static_cast<size_t>(m.vertex_indices[first + k])];
            glNormal3f(n.x, n.y, n.z);
            const float s = t.u + offset_u;
            // Flips v: offset 1 and v 0.25 give 0.75.
            const float r = offset_v - t.v;
            glTexCoord2f(s, r);
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
}
