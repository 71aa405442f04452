// The anchors of a painting style's stroke layers, coarse to fine.  Layer 0
// has the style's stroke count; each finer layer has strokes layer_size
// times as large, so it needs 1 / layer_size^2 times as many anchors to cover
// the surface as densely.  They are placed from the style's seed (no rand),
// so they are the same in every run and stay fixed on the surface: strokes
// move with the model.  No GL.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"

// The most anchors one layer has, whatever its count and size ask: some
// 25 MB of a frame's arrays for the layer.
constexpr int32_t max_layer_anchors = 250000;

// Anchors of layer `layer` (0 the coarsest): coarse_count / layer_size^(2
// layer), rounded to the nearest whole number, at least 1 and at most
// max_layer_anchors; coarse_count itself (within those bounds) for layer 0.
int32_t layer_anchor_count(int coarse_count, float layer_size, int layer);

// What the anchors of a style's layers are placed for.
struct LayerSeeding {
    int coarse_count = 0;     // layer 0's anchors
    int layers = 1;           // 1..4
    float layer_size = 0.5f;  // a layer's stroke size over the one before
    bool spread_by_area = false;
    uint32_t seed = 0;
};

bool operator==(const LayerSeeding& a, const LayerSeeding& b);

// Places layer_anchor_count anchors for every layer of `seeding`, layer by
// layer, into anchors[layer] (resized to seeding.layers), and the unit
// normal of each one's triangle (by its winding; 0 for a triangle of no
// area) into normals[layer][k].  Each anchor at the
// point of its triangle given by the steady values point_u and point_v of
// (seed, layer, k); the triangles chosen as seed_anchors chooses them
// (painterly/stroke_seeding.h), or over the surface by area on every mesh when
// spread_by_area.  Mesh arrays as for seed_anchors; a mesh without faces
// gives empty layers.
void seed_layer_anchors(const std::vector<Vector3>& vertices, const std::vector<int32_t>& vertex_indices,
                        const std::vector<uint8_t>& is_triangle, int32_t face_count, const LayerSeeding& seeding,
                        std::vector<std::vector<Vector3>>& anchors, std::vector<std::vector<Vector3>>& normals);
