#include "oracles/exchange_sort.h"

void exchange_sort_strokes(float* depth, int32_t* order, int32_t count) {
    for (int32_t i = 0; i + 1 < count; ++i) {
        // Entry i is held in locals while j runs; swapping with j exchanges
        // the locals with entry j.
        float depth_i = depth[i];
        int32_t order_i = order[i];
        for (int32_t j = i + 1; j < count; ++j) {
            if (depth_i < depth[j]) {
                const float d = depth[j];
                depth[j] = depth_i;
                depth_i = d;
                const int32_t o = order[j];
                order[j] = order_i;
                order_i = o;
            }
        }
        depth[i] = depth_i;
        order[i] = order_i;
    }
}
