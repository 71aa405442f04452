// Deterministic noise for the generated brushes and canvases: a hash of
// integer coordinates, and value noise on an integer lattice, smooth between
// lattice points.  The same numbers on every run and every machine.  No GL.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of (seed, x, y).
uint32_t texture_hash(uint32_t seed, int x, int y);

// texture_hash as a number in [0, 1).
double unit_hash(uint32_t seed, int x, int y);

// 0 at edge0 and below, 1 at edge1 and above, a smooth S between (edge0 < edge1).
double smooth_step(double edge0, double edge1, double x);

// Value noise in [0, 1) along a line: random values at the integers, joined
// by smooth steps.
double line_noise(uint32_t seed, double t);

// Value noise in [0, 1) on the plane whose lattice repeats every period_x
// columns and period_y rows (each > 0), so that a picture sampling it at
// period multiples tiles without a seam.
double tiled_noise(uint32_t seed, double x, double y, int period_x, int period_y);
