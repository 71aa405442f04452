// Stroke seeding on plain buffers: a weight for every face, and the anchors
// handed out by one of two rules -- among the faces by the highest-averages
// rule on those weights, or over the whole surface by area -- each at a
// random point of a triangle.  MeshModel::seed_strokes and
// MeshModel::triangle_weight run these on the model's own arrays.  No GL.
#pragma once

#include <cstdint>
#include <functional>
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
// Same arguments and results as pick_surface_fast (painterly/surface_spread.h).
using SurfacePicker = void (*)(const float* areas, int32_t triangle_count, int32_t count, int32_t* picks);

// The two rules' picks, fast or by their definitions (oracles/face_scan.h).
struct AnchorPickers {
    FacePicker faces;
    SurfacePicker surface;
};
extern const AnchorPickers fast_anchor_pickers;

// Which rule hands out `count` anchors: true when every face is a triangle
// and there are at least as many anchors as faces, where the
// highest-averages picks among faces by their weights reach every face of
// any size.  Otherwise they are spread over the surface by area
// (painterly/surface_spread.h).
bool seeds_by_face_weight(const std::vector<uint8_t>& is_triangle, int32_t face_count, int count);

// The weights of the faces for the rule that seeds them, in one pass over
// the faces shared among the kept threads.  By face weight (by_area false):
// face_weights[f] = triangle_weight of face f's corners 0, 1, 2, and areas
// left empty.  By area: areas holds the surface's triangles, 2 x face_count
// slots as painterly/surface_spread.h lays them out, and face_weights[f] the
// face's area, areas[2 f] + areas[2 f + 1].  A face whose corners name no
// vertex weighs 0.  Arguments as for seed_anchors.
void face_weights_and_areas(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                            const std::vector<uint8_t>& is_triangle, int32_t face_count, bool by_area,
                            std::vector<float>& face_weights, std::vector<float>& areas);

// The whole seeding of a mesh: `vertex_indices` holds 4 corner slots per
// face for `face_count` faces, indices into `vertices`; is_triangle[f] == 1
// marks a triangle, any other value a quad.  Replaces face_weights (the
// weights of face_weights_and_areas for the rule used) and anchors (the
// returned count of them, in pick order).  By face weight
// (seeds_by_face_weight, or a surface of no area): each anchor at a random
// point of its face's triangle of corners 0, 1, 2.  Spread by area: at a
// random point of its surface triangle, whose first corner is corner 0 of
// the face.  Returns `count`, or 0 when count is below 1 or there are no
// faces.  Draws two values of the process-wide rand per point tried, u
// first, in anchor order; none without anchors.
int32_t seed_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                     const std::vector<uint8_t>& is_triangle, int32_t face_count, int count,
                     const AnchorPickers& pickers, std::vector<float>& face_weights, std::vector<Vector3>& anchors);

// Where anchor k goes in its triangle (p0, p1, p2: corner 0, then the ends
// of the two edges that leave it).
using AnchorPlacer = std::function<Vector3(int32_t k, const Vector3& p0, const Vector3& p1, const Vector3& p2)>;

// seed_anchors with the points placed by `place` instead of drawn from rand,
// and, when spread_by_area, the anchors spread over the surface by area on
// every mesh whose surface has an area.
int32_t place_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                      const std::vector<uint8_t>& is_triangle, int32_t face_count, int count, bool spread_by_area,
                      const AnchorPickers& pickers, const AnchorPlacer& place, std::vector<float>& face_weights,
                      std::vector<Vector3>& anchors);

// p0 + u (p1 - p0) + v (p2 - p0), each operation rounded to float.
Vector3 triangle_point(const Vector3& p0, const Vector3& p1, const Vector3& p2, float u, float v);
