/*
 * Turns an indexed mesh into one flat list of corner records, cut into runs that can each be drawn
 * in one call. build_mesh_arrays fills the records through build_face_corners, then notes the
 * addresses, sizes, offsets and face count it worked from. mesh_arrays_current gathers the same
 * facts again and compares them, so a caller rebuilds only after a change. Both sides go through
 * source_of, which fixes what counts as a change.
 */
#include "model/mesh_arrays.h"

#include <cassert>
#include <cstring>

#include "model/mesh_model.h"

namespace {

// The default material's diffuse reflectance, which a vertex colour scales.
constexpr float default_diffuse = 0.8f;

// The slot order matters only in that building and comparing share it. An array that affects the
// records needs a slot here, and the size 10 must then grow in MeshArrays and mesh_arrays_current
// too.
void source_of(const MeshModel& m, const void* (&source)[10], size_t (&size)[10]) {
    source[0] = m.vertices.data();
    size[0] = m.vertices.size();
    source[1] = m.tex_coords.data();
    size[1] = m.tex_coords.size();
    source[2] = m.normals.data();
    size[2] = m.normals.size();
    source[3] = m.vertex_indices.data();
    size[3] = m.vertex_indices.size();
    source[4] = m.tex_coord_indices.data();
    size[4] = m.tex_coord_indices.size();
    source[5] = m.normal_indices.data();
    size[5] = m.normal_indices.size();
    source[6] = m.is_triangle.data();
    size[6] = m.is_triangle.size();
    source[7] = m.materials.data();
    size[7] = m.materials.size();
    source[8] = m.face_materials.data();
    size[8] = m.face_materials.size();
    source[9] = m.vertex_colors.data();
    size[9] = m.vertex_colors.size();
}

}  // namespace

int32_t face_material(const MeshModel& m, int32_t face) {
    return m.face_materials.empty() ? -1 : m.face_materials[static_cast<size_t>(face)];
}

void material_offsets(const MeshModel& m, int32_t material, float* offset_u, float* offset_v) {
    if (material < 0) {
        *offset_u = m.tex_offset_u;
        *offset_v = m.tex_offset_v;
    } else {
        *offset_u = m.materials[static_cast<size_t>(material)].tex_offset_u;
        *offset_v = m.materials[static_cast<size_t>(material)].tex_offset_v;
    }
}

void build_face_corners(const MeshModel& m, int32_t first_face, int32_t end_face, MeshArrays& a) {
    assert(0 <= first_face && first_face <= end_face && end_face <= m.face_count);
    a.runs.clear();
    a.has_last = false;
    // Stays -1 unless build_mesh_arrays sets it afterwards, so a buffer reused for part of a model
    // cannot pass for the whole.
    a.source_face_count = -1;
    size_t corner_total = 0;
    // Corners are counted first so that the buffers are sized once: out points into corners, and a
    // later resize could move the storage under it.
    for (int32_t f = first_face; f < end_face; ++f) corner_total += m.is_triangle[static_cast<size_t>(f)] == 1 ? 3 : 4;
    a.corners.resize(8 * corner_total);
    a.colors.resize(m.vertex_colors.empty() ? 0 : 3 * corner_total);
    float* out = a.corners.data();
    float* color_out = a.colors.data();
    float offset_u = m.tex_offset_u, offset_v = m.tex_offset_v;
    for (int32_t f = first_face; f < end_face; ++f) {
        const bool quad = m.is_triangle[static_cast<size_t>(f)] != 1;
        const int32_t material = face_material(m, f);
        // Face order is kept, so a material that comes back later starts a new run. Two triangles
        // and a quad of one material give runs of first 0, count 6 and first 6, count 4.
        if (a.runs.empty() || a.runs.back().quads != quad || a.runs.back().material != material) {
            DrawRun run;
            run.quads = quad;
            run.material = material;
            // Counted in records, not floats: after two triangles out is 48 floats in, so first is
            // 6.
            run.first = static_cast<uint32_t>((out - a.corners.data()) / 8);
            a.runs.push_back(run);
            material_offsets(m, material, &offset_u, &offset_v);
        }
        // Triangles take four index slots as quads do, so face 5 starts at 20 whatever precedes
        // it; a triangle's fourth slot is not read.
        const size_t first = 4 * static_cast<size_t>(f);
        for (size_t k = 0; k < (quad ? 4u : 3u); ++k) {
            const TexCoord2& t = m.tex_coords[static_cast<size_t>(m.tex_coord_indices[first + k])];
            const Vector3& n = m.normals[static_cast<size_t>(m.normal_indices[first + k])];
            const Vector3& p = m.vertices[static_cast<size_t>(m.vertex_indices[first + k])];
            out[0] = t.u + offset_u;
            // v is turned over and the offset added: v 0.25 with offset 1 gives 0.75.
            out[1] = offset_v - t.v;
            out[2] = n.x;
            out[3] = n.y;
            out[4] = n.z;
            out[5] = p.x;
            out[6] = p.y;
            out[7] = p.z;
            out += 8;
            if (color_out) {
                const Vector3& c = m.vertex_colors[static_cast<size_t>(m.vertex_indices[first + k])];
                color_out[0] = default_diffuse * c.x;
                color_out[1] = default_diffuse * c.y;
                color_out[2] = default_diffuse * c.z;
                color_out += 3;
            }
        }
        a.runs.back().count += quad ? 4 : 3;
    }
    if (corner_total > 0) {
        // out has moved one record past the end, so the last corner starts 8 floats back.
        const float* last = out - 8;
        a.has_last = true;
        a.last_tex[0] = last[0];
        a.last_tex[1] = last[1];
        a.last_normal[0] = last[2];
        a.last_normal[1] = last[3];
        a.last_normal[2] = last[4];
    }
}

void build_mesh_arrays(const MeshModel& m, MeshArrays& a) {
    build_face_corners(m, 0, m.face_count, a);
    // Follows build_face_corners, which resets source_face_count; set before it, the count would
    // be lost and the arrays rebuilt on each draw.
    source_of(m, a.source, a.source_size);
    a.source_offsets[0] = m.tex_offset_u;
    a.source_offsets[1] = m.tex_offset_v;
    a.source_face_count = m.face_count;
}

bool mesh_arrays_current(const MeshModel& m, const MeshArrays& a) {
    const void* source[10];
    size_t size[10];
    source_of(m, source, size);
    for (int i = 0; i < 10; ++i)
        if (source[i] != a.source[i] || size[i] != a.source_size[i]) return false;
    // Offsets compared by their bits: a NaN offset is still the same offset.
    return std::memcmp(a.source_offsets, &m.tex_offset_u, sizeof(float)) == 0 &&
           std::memcmp(a.source_offsets + 1, &m.tex_offset_v, sizeof(float)) == 0 &&
           a.source_face_count == m.face_count;
}
