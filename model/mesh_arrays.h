// A model's mesh flattened for vertex arrays: one interleaved record per face
// corner, faces in file order, so that GL receives exactly the primitives
// and values of immediate mode.  (Shared, indexed corners draw a little
// faster but Mesa then splits quads differently, which moves pixels.)  Plain
// buffers, no GL: the draw side hands them over as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MeshModel;

// Consecutive faces of one kind and one material: corner records [first,
// first + count) of GL_TRIANGLES (3 per face) or GL_QUADS (4 per face).
struct DrawRun {
    bool quads = false;
    int32_t material = -1;  // face_material of its faces
    uint32_t first = 0;
    uint32_t count = 0;
};

struct MeshArrays {
    // 8 floats per face corner in GL_T2F_N3F_V3F order: s, t (what
    // immediate mode sends: u + tex_offset_u, tex_offset_v - v, with the
    // offsets of the face's material, material_offsets), normal x, y, z,
    // position x, y, z.
    std::vector<float> corners;
    // Empty for a model without vertex colours; otherwise 3 floats per
    // corner record: 0.8 times its vertex's colour, the diffuse colour the
    // default material would have under a texture of that colour.
    std::vector<float> colors;
    std::vector<DrawRun> runs;
    // The normal and texture coordinate that immediate mode leaves current:
    // those of the last corner of the last face (none without faces).
    bool has_last = false;
    float last_normal[3] = {0, 0, 0};
    float last_tex[2] = {0, 0};

    // What the arrays were built from, so that a changed mesh is noticed
    // (-1 faces: not built from a whole model).
    const void* source[10] = {};
    size_t source_size[10] = {};
    float source_offsets[2] = {0, 0};
    int32_t source_face_count = -1;
};

// A range of corner records [begin, end).
struct CornerRange {
    size_t begin = 0;
    size_t end = 0;
};

// The material of face f: its entry in face_materials, -1 when the model
// has none (the model's own texture and offsets).
int32_t face_material(const MeshModel& model, int32_t face);
// The texture offsets that faces of `material` are drawn with: that
// material's, or the model's own for -1.
void material_offsets(const MeshModel& model, int32_t material, float* offset_u, float* offset_v);

// Rebuilds arrays from model's mesh fields (every stored index valid).
void build_mesh_arrays(const MeshModel& model, MeshArrays& arrays);
// The records of faces [first_face, end_face) alone, as build_mesh_arrays
// writes them, runs counted from the first of them; such arrays are never
// current.  Keeps the storage arrays had, so that a buffer filled again and
// again allocates only once.  0 <= first_face <= end_face <= face_count.
void build_face_corners(const MeshModel& model, int32_t first_face, int32_t end_face, MeshArrays& arrays);
// True when arrays were built from model's current arrays (the materials and
// face materials among them), counts and offsets (by their addresses and
// sizes: values edited in place are not seen).
bool mesh_arrays_current(const MeshModel& model, const MeshArrays& arrays);
