// Cutting a face of five or more corners into triangles, on plain arrays.
// No GL.
//
// A convex polygon is cut as the fan from its corner 0.  A concave one is
// cut by ear clipping (Eberly, "Triangulation by Ear Clipping") in its own
// plane, which the polygon's Newell normal gives: every triangle lies inside
// the polygon and together they cover it exactly once.  A polygon crossing
// itself has no such cover: it is ear-clipped into count - 2 triangles of its
// corners when an ear is found at every step (the pentagon (0,0) (4,4) (4,0)
// (0,4) (2,6) is), and keeps the fan when one is not.  A polygon without
// area, with a corner that is not finite, or past the work bound below keeps
// the fan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vector3.h"

// The most work ear clipping may do on one polygon (vertices tested against
// candidate ears, counted with their neighbours); past it the polygon keeps
// the fan, so that no face line can hold the reader for long.
constexpr size_t max_ear_clipping_tests = 20000000;

// Cuts the polygon of `count` >= 3 corners at positions[0 .. count - 1], in
// order, into count - 2 triangles: 3 (count - 2) corner numbers written to
// `triangles` (replacing what it held), each triangle wound as the polygon.
// True when the cut is the fan (0, k, k + 1) for k = 1 .. count - 2.
bool triangulate_polygon(const Vector3* positions, size_t count, std::vector<int32_t>& triangles);
