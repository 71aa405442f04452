// The back-to-front order of the strokes by its definition, the quadratic
// exchange sort: the oracle that sort_strokes_fast (painterly/stroke_order.h)
// matches entry for entry, ties included.
#pragma once

#include <cstdint>

// For every i < j, swaps entries i and j of both arrays when
// depth[i] < depth[j].  `depth` and `order` hold `count` entries each; a NaN
// depth is never swapped and keeps its place.
void exchange_sort_strokes(float* depth, int32_t* order, int32_t count);
