// Drawing a MeshModel.  MeshModel::draw itself is declared in
// model/mesh_model.h.
#pragma once

class MeshModel;

// The mesh sent in immediate mode, face by face in file order: per corner
// glNormal3f, glTexCoord2f(u + tex_offset_u, tex_offset_v - v) and
// glVertex3d.  Sets the texture state first, as draw does.  The reference
// that faster drawing must match pixel for pixel.
void draw_immediate(const MeshModel& model);
