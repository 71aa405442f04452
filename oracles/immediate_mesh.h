// The mesh by its definition: face by face in file order, each its own
// glBegin/glEnd, per corner glNormal3f, glTexCoord2f(u + tex_offset_u,
// tex_offset_v - v) with the offsets of the face's material, and glVertex3d;
// before every face whose material differs from the one before (and the
// first), that material's texture state.  The oracle that MeshModel::draw
// (vertex arrays) and the split drawing of large meshes match pixel for
// pixel.
#pragma once

class MeshModel;

// Sends every face in immediate mode, each material's texture state
// (set_material_texture_state) where its faces begin; a model without faces
// gets the texture state of set_mesh_texture_state alone.
void draw_immediate(const MeshModel& model);
