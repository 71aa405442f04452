// The invariants of a read mesh that drawing and seeding rely on: counts
// match the arrays, every stored index of every corner a face uses names
// an existing item, every face's material is -1 or names a material, and
// vertex colours are none or one per vertex, each in 0..1.  Returns an empty text when they hold, else what is
// wrong.  For an ObjMesh and a MeshModel alike (the same fields); shared by
// the tests and the fuzz harness.
#pragma once

#include <string>

template <typename Mesh>
std::string record_fault(const Mesh& m) {
    const size_t faces = static_cast<size_t>(m.face_count);
    if (m.vertex_count < 0 || static_cast<size_t>(m.vertex_count) != m.vertices.size()) return "vertex_count";
    if (m.tex_coord_count < 0 || static_cast<size_t>(m.tex_coord_count) != m.tex_coords.size())
        return "tex_coord_count";
    if (m.normal_count < 0 || static_cast<size_t>(m.normal_count) != m.normals.size()) return "normal_count";
    if (!m.vertex_colors.empty() && m.vertex_colors.size() != m.vertices.size()) return "vertex_colors";
    for (const auto& c : m.vertex_colors)
        if (!(c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1 && c.z >= 0 && c.z <= 1)) return "vertex colour range";
    if (m.face_count < 0 || m.is_triangle.size() != faces) return "face_count";
    if (m.vertex_indices.size() < 4 * faces || m.tex_coord_indices.size() < 4 * faces ||
        m.normal_indices.size() < 4 * faces)
        return "index arrays too short";
    if (!m.face_materials.empty() && m.face_materials.size() != faces) return "face_materials";
    for (size_t f = 0; f < m.face_materials.size(); ++f)
        if (m.face_materials[f] < -1 || m.face_materials[f] >= static_cast<int64_t>(m.materials.size()))
            return "material of face " + std::to_string(f);
    for (size_t f = 0; f < faces; ++f) {
        if (m.is_triangle[f] > 1) return "is_triangle " + std::to_string(f);
        const size_t corners = m.is_triangle[f] ? 3 : 4;
        for (size_t k = 0; k < corners; ++k) {
            const size_t slot = 4 * f + k;
            if (m.vertex_indices[slot] < 0 || m.vertex_indices[slot] >= m.vertex_count)
                return "vertex index of face " + std::to_string(f);
            if (m.tex_coord_indices[slot] < 0 || m.tex_coord_indices[slot] >= m.tex_coord_count)
                return "texture coordinate index of face " + std::to_string(f);
            if (m.normal_indices[slot] < 0 || m.normal_indices[slot] >= m.normal_count)
                return "normal index of face " + std::to_string(f);
        }
    }
    return "";
}
