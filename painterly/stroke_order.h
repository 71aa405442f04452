// Back-to-front order of the strokes: depths from the largest (farthest) to
// the smallest, with ties left exactly as the exchange sort leaves them.
#pragma once

#include <cstdint>

// The reference exchange sort, quadratic: for every i < j, swaps entries i
// and j of both arrays when depth[i] < depth[j].  `depth` and `order` hold
// `count` entries each; a NaN depth is never swapped and keeps its place.
void exchange_sort_strokes(float* depth, int32_t* order, int32_t count);

// The same permutation in O(count log count).
void sort_strokes_fast(float* depth, int32_t* order, int32_t count);
