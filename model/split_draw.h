// Drawing a large mesh on a software renderer.  There the vertex and
// triangle work of a draw runs on the calling thread, which makes it the
// bottleneck of a mesh of a million faces.  The faces are cut into
// consecutive parts, each drawn by a thread of its own in a GL context of its
// own (the same renderer, with a copy of the caller's state and texture) into
// a pbuffer of the caller's window size and buffer sizes; the pictures are
// merged by depth (model/depth_merge.h) and written into the drawing area.
//
// The merge gives the pixels of one pass only when every fragment simply
// replaces the colour below it, so draw_after_clear splits only when: the
// renderer is llvmpipe, the mesh has at least split_draw_min_faces faces,
// the caller draws into its GLX window with the drawing area inside it, the
// depth test is on with "less" and depth writes, blending is off or
// source-alpha over, every fragment is opaque (lit material, current colour
// and texture alpha all 1), and nothing else that the copy does not carry
// (fog, alpha or stencil test, clip planes, scissor...) is enabled.
// Otherwise it draws as MeshModel::draw does.
#pragma once

#include <cstdint>

class MeshModel;

constexpr int32_t split_draw_min_faces = 100000;

// Draws model as MeshModel::draw does, into a drawing area (the viewport)
// whose colour and depth were just cleared, and leaves the same state.
// When split, the drawing area's depth values stay as cleared.
void draw_after_clear(MeshModel& model);

// What draw_after_clear did last on this thread's context: true when it
// split.  For tests and the benchmark.
bool last_draw_was_split();
