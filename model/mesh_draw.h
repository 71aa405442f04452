// Drawing a MeshModel.  MeshModel::draw itself is declared in
// model/mesh_model.h.
#pragma once

#include "model/mesh_arrays.h"

class MeshModel;

// The pixels of immediate mode (reference/immediate_mesh.h) from arrays
// built by build_mesh_arrays for this model: the texture state
// (set_mesh_texture_state), then one glDrawArrays per run of triangles or
// quads.  Leaves the caller's client array state as it was, and the current
// normal and texture coordinate as immediate mode does.
void draw_mesh_arrays(const MeshModel& model, const MeshArrays& arrays);

// The texture state every way of drawing the mesh sets first: the model's
// texture bound and enabled when it has one and asks for it, otherwise
// texturing off and the colour white.
void set_mesh_texture_state(const MeshModel& model);
// The corner records of range as triangles and quads, from client arrays,
// touching no other state; the caller's client array state and array
// buffer binding are restored.
void send_mesh_corners(const MeshArrays& arrays, CornerRange range);
// The normal and texture coordinate of the last corner made current, as
// immediate mode leaves them.
void leave_last_corner_current(const MeshArrays& arrays);
