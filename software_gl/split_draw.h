// Drawing a large mesh on a software renderer.  There the vertex and
// triangle work of a draw runs on the calling thread, which makes it the
// bottleneck of a mesh of a million faces.  The faces are cut into
// consecutive parts, each drawn on a kept thread of its own
// (base/parallel_for.h) in a GL context of its own: the same renderer, set
// up with the program's fixed GL state (gl_state/fixed_gl_state.h), the caller's
// matrices, viewport, lighting switch and colour, and copies of the model's
// textures (its own and its materials'), drawing into a pbuffer of the
// caller's window size and buffer sizes, each material's faces with its
// texture state as MeshModel::draw sets it.  The pictures are merged by depth (software_gl/depth_merge.h) and
// written into the drawing area.
//
// That gives the pixels of one pass only when the caller's state is the one
// the parts set up and every fragment simply replaces the colour below it,
// so draw_after_clear splits only when: the renderer is llvmpipe, the mesh
// has at least split_draw_min_faces faces, the caller draws into its GLX
// window with the drawing area inside it, all of its state but the matrices,
// viewport, lighting switch, clear values, colour and the model's texture is
// what set_fixed_gl_state leaves in a new context, and every fragment is
// opaque (every texture drawn with, and the colour, of alpha 1).  Otherwise it draws as
// MeshModel::draw does.
#pragma once

#include <cstdint>

class MeshModel;

constexpr int32_t split_draw_min_faces = 100000;

// Draws model as MeshModel::draw does, into a drawing area (the viewport)
// whose colour and depth were just cleared, and leaves the same state.
// True when the faces were drawn in parts; the drawing area's depth values
// then stay as cleared.  False when they were drawn in one pass.
bool draw_after_clear(MeshModel& model);
