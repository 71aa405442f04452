// Back-to-front order of the strokes: depths from the largest (farthest) to
// the smallest, with ties left exactly as the exchange sort leaves them
// (oracles/exchange_sort.h).  No GL.
#pragma once

#include <cstdint>
#include <vector>

struct StrokeOrder {
    // The anchors whose projection succeeds, farthest first once sorted
    // (in anchor order before), and the window depth of each, rounded to
    // float.  An anchor that cannot be projected is left out.
    std::vector<int32_t> stroke_order;
    std::vector<float> stroke_depth;
    // Window position of every anchor, by anchor index; NaN when it failed.
    std::vector<double> window_x;
    std::vector<double> window_y;
};

// Sorts both arrays of `count` entries by depth, as exchange_sort_strokes
// would (a NaN depth keeps its place), in O(count log count).
void sort_strokes_fast(float* depth, int32_t* order, int32_t count);
