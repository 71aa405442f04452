/*
 * Builds one picture from several parts, copying each pixel's four bytes from the part with the
 * smallest depth there.
 */
#include "software_gl/depth_merge.h"

#include <cstring>

void merge_by_depth(const uint8_t* const* colors, const uint32_t* const* depths, size_t part_count,
                    size_t pixel_count, uint8_t* out) {
    for (size_t i = 0; i < pixel_count; ++i) {
        size_t best = 0;
        uint32_t nearest = depths[0][i];
        for (size_t k = 1; k < part_count; ++k) {
            // Strict, so equal depths keep the lower-numbered part: depths 7, 5, 5 pick part 1.
            if (depths[k][i] < nearest) {
                nearest = depths[k][i];
                best = k;
            }
        }
        std::memcpy(out + 4 * i, colors[best] + 4 * i, 4);
    }
}
