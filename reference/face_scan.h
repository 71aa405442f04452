// Stroke seeding's picks by their definition: for every anchor, a full scan
// of the working weights of all faces (count x face_count comparisons).  The
// oracle that pick_faces_fast matches pick for pick.
#pragma once

#include <cstdint>

class MeshModel;

// The same contract as pick_faces_fast (painterly/stroke_seeding.h).
void pick_faces_scan(const float* weights, int32_t face_count, int32_t count, int32_t* picks);

// MeshModel::seed_strokes with these picks: the same weights, anchors and
// random values consumed.
void seed_strokes_by_scan(MeshModel& model, int count);
