// The mesh by its definition: face by face in file order, each its own
// glBegin/glEnd, per corner glNormal3f, glTexCoord2f(u + tex_offset_u,
// tex_offset_v - v) and glVertex3d.  The oracle that MeshModel::draw (vertex
// arrays) and the split drawing of large meshes match pixel for pixel.
#pragma once

class MeshModel;

// Sets the texture state as MeshModel::draw does (set_mesh_texture_state),
// then sends every face in immediate mode.
void draw_immediate(const MeshModel& model);
