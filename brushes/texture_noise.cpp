/*
 * Turns integer coordinates into repeatable random values and blends them into smooth noise.
 * texture_hash feeds unit_hash, whose values sit on the lattice points; line_noise blends two of
 * them and tiled_noise four, both weighted by smooth_step. No state is kept, so a result depends
 * on the arguments alone.
 */
#include "brushes/texture_noise.h"

#include <cmath>

#include "math/bit_mix.h"

uint32_t texture_hash(uint32_t seed, int x, int y) {
    // Two rounds of the murmur3 finaliser over the mixed coordinates.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    for (int round = 0; round < 2; ++round) h = mix_bits(h);
    return h;
}

double unit_hash(uint32_t seed, int x, int y) { return texture_hash(seed, x, y) / 4294967296.0; }

double smooth_step(double edge0, double edge1, double x) {
    double t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return t * t * (3.0 - 2.0 * t);
}

double line_noise(uint32_t seed, double t) {
    const double cell = std::floor(t);
    const int i = static_cast<int>(cell);
    const double f = smooth_step(0.0, 1.0, t - cell);
    return unit_hash(seed, i, 0) * (1.0 - f) + unit_hash(seed, i + 1, 0) * f;
}

namespace {

// The % operator keeps the sign of i, so -1 with period 9 gives -1, moved up to 8.
int wrap(int i, int period) {
    const int r = i % period;
    return r < 0 ? r + period : r;
}

}  // namespace

double tiled_noise(uint32_t seed, double x, double y, int period_x, int period_y) {
    const double cell_x = std::floor(x), cell_y = std::floor(y);
    const int i = static_cast<int>(cell_x), j = static_cast<int>(cell_y);
    const double fx = smooth_step(0.0, 1.0, x - cell_x), fy = smooth_step(0.0, 1.0, y - cell_y);
    // Both neighbours are wrapped, so with period 9 cell 8 blends columns 8 and 0.
    const int i0 = wrap(i, period_x), i1 = wrap(i + 1, period_x);
    const int j0 = wrap(j, period_y), j1 = wrap(j + 1, period_y);
    const double bottom = unit_hash(seed, i0, j0) * (1.0 - fx) + unit_hash(seed, i1, j0) * fx;
    const double top = unit_hash(seed, i0, j1) * (1.0 - fx) + unit_hash(seed, i1, j1) * fx;
    return bottom * (1.0 - fy) + top * fy;
}
