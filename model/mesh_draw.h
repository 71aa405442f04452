// Drawing a MeshModel.  MeshModel::draw itself is declared in
// model/mesh_model.h.
#pragma once

class MeshModel;
struct MeshArrays;

// The mesh sent in immediate mode, face by face in file order: per corner
// glNormal3f, glTexCoord2f(u + tex_offset_u, tex_offset_v - v) and
// glVertex3d.  Sets the texture state first, as draw does.  The reference
// that faster drawing must match pixel for pixel.
void draw_immediate(const MeshModel& model);

// The same pixels from arrays built by build_mesh_arrays for this model:
// the texture state as above, then one glDrawArrays per run of triangles or
// quads.  Leaves the caller's client array state as it was, and the current
// normal and texture coordinate as immediate mode does.
void draw_mesh_arrays(const MeshModel& model, const MeshArrays& arrays);
