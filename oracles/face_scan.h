// Stroke seeding's picks by their definitions: for every anchor, a full
// scan of the working weights of all faces (count x face_count
// comparisons), or of the running sum of the surface triangles' areas from
// the first one.  The oracles that pick_faces_fast and pick_surface_fast
// match pick for pick.
#pragma once

#include <cstdint>

#include "painterly/stroke_seeding.h"

class MeshModel;

// The same contract as pick_faces_fast (painterly/stroke_seeding.h).
void pick_faces_scan(const float* weights, int32_t face_count, int32_t count, int32_t* picks);

// The same contract as pick_surface_fast (painterly/surface_spread.h).
void pick_surface_scan(const float* areas, int32_t triangle_count, int32_t count, int32_t* picks);

extern const AnchorPickers scan_anchor_pickers;

// MeshModel::seed_strokes with these picks: the same weights, anchors and
// random values consumed.
void seed_strokes_by_scan(MeshModel& model, int count);
