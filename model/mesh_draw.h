// Drawing a MeshModel.  MeshModel::draw itself is declared in
// model/mesh_model.h.
#pragma once

#include <cstdint>
#include <functional>

#include "model/mesh_arrays.h"

class MeshModel;

// The pixels of immediate mode (oracles/immediate_mesh.h) from arrays
// built by build_mesh_arrays for this model: one glDrawArrays per run of
// triangles or quads of one material, each run whose material differs from
// the one before (and the first) after its texture state
// (set_material_texture_state); without faces, the texture state of
// set_mesh_texture_state alone.  Leaves the caller's client array state as
// it was, and the current normal and texture coordinate as immediate mode
// does.
void draw_mesh_arrays(const MeshModel& model, const MeshArrays& arrays);

// The texture that faces of `material` are drawn with: that material's
// (0 for one of neither image nor colour), or the model's own texture for
// -1.
unsigned material_texture(const MeshModel& model, int32_t material);

// The texture state every way of drawing the mesh sets first for faces of
// `material`: its texture (material_texture) bound and enabled when there
// is one and the model asks for textures (textured), otherwise texturing
// off and the colour white.  So an untextured model draws white whatever
// its materials, and a material without texture draws white.
void set_material_texture_state(const MeshModel& model, int32_t material);
// set_material_texture_state for the model's own texture (material -1).
void set_mesh_texture_state(const MeshModel& model);

// Called before each run of corners whose material differs from the run's
// before, and before the first run sent.
using MaterialState = std::function<void(int32_t material)>;
// The corner records of range as triangles and quads, from client arrays,
// touching no other state (but what material_state sets, when given); the
// caller's client array state and array buffer binding are restored.
void send_mesh_corners(const MeshArrays& arrays, CornerRange range, const MaterialState& material_state = {});
// The normal and texture coordinate of the last corner made current, as
// immediate mode leaves them.
void leave_last_corner_current(const MeshArrays& arrays);
