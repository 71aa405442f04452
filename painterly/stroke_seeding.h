// Stroke seeding on plain buffers: a weight for every face, the anchors
// handed out among the faces by the highest-averages rule on those weights,
// each at a random point of its face's triangle of corners 0, 1, 2.
// MeshModel::seed_strokes and MeshModel::triangle_weight run these on the
// model's own arrays.  No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"

// 0.5 |e1| |e2| theta, theta the angle between the edges e1 = p1 - p0 and
// e2 = p2 - p0 (not the area); NaN when an edge has no length.
float triangle_weight(Vector3 p0, Vector3 p1, Vector3 p2);

// The working weight of a face of weight W after one more pick:
// W / (1 + W / working), in double, stored as float; W / (j + 1) after j.
float lowered_weight(float weight, float working);

// For each of `count` anchors, the face that receives it: the face of the
// largest working weight (all start at `weights`), the lowest index on a tie,
// never a NaN, face 0 when no working weight is above 0; each pick lowers its
// face's working weight with lowered_weight.  `weights` holds face_count >= 1
// entries, `picks` count entries.  A priority queue over the `count` leading
// faces, O(face_count + count log count).
void pick_faces_fast(const float* weights, int32_t face_count, int32_t count, int32_t* picks);

// Whether edge parameters (u, v) give a point of the triangle: u + v <= 1
// with the two floats added exactly, so 0.3 with 0.7 is kept and 0.01 with
// 0.99 (a float sum slightly above 1) is drawn again.
bool accept_triangle_point(float u, float v);

// Same arguments and results as pick_faces_fast.
using FacePicker = void (*)(const float* weights, int32_t face_count, int32_t count, int32_t* picks);

// The whole seeding of a mesh: `vertex_indices` holds 4 corner slots per
// face for `face_count` faces, indices into `vertices`.  Replaces
// face_weights (face_count entries; 0 for a face whose corners name no
// vertex) and anchors (the returned count of them, in pick order), picking
// with `pick`.  Returns `count`, or 0 when count is below 1 or there are no
// faces.  Draws two values of the process-wide rand per point tried, u
// first; none without anchors.
int32_t seed_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                     int32_t face_count, int count, FacePicker pick, std::vector<float>& face_weights,
                     std::vector<Vector3>& anchors);
