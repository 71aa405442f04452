// Stroke seeding's face picks.  MeshModel::seed_strokes and
// MeshModel::triangle_weight themselves are declared in model/mesh_model.h.
#pragma once

#include <cstdint>

// For each of `count` anchors, the face that receives it: the face of the
// largest working weight (all start at `weights`), the lowest index on a tie,
// never a NaN, face 0 when no working weight is above 0; each pick lowers its
// face to W / (1 + W / w) in double, stored as float (W = weights[face]).
// `weights` holds face_count >= 1 entries, `picks` count entries.
// The reference: a full scan of the working weights per pick.
void pick_faces_scan(const float* weights, int32_t face_count, int32_t count, int32_t* picks);
// The same picks from a priority queue over the `count` leading faces,
// O(face_count + count log count).
void pick_faces_fast(const float* weights, int32_t face_count, int32_t count, int32_t* picks);

// Whether edge parameters (u, v) give a point of the triangle: u + v <= 1
// with the two floats added exactly, so 0.3 with 0.7 is kept and 0.01 with
// 0.99 (a float sum slightly above 1) is drawn again.
bool accept_triangle_point(float u, float v);
