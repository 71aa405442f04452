// Merging pictures of consecutive parts of one mesh, each drawn alone into
// a cleared framebuffer with the depth test "less": the picture of the whole
// mesh drawn in one pass is, at every pixel, the colour of the part with the
// smallest depth, the earliest part on a tie (a later fragment of equal
// depth fails "less").  That holds only when every fragment replaces the
// colour below it (opaque, no blending that mixes), which the caller checks.
// Plain buffers, no GL.
#pragma once

#include <cstddef>
#include <cstdint>

// colors[k]: 4 * pixel_count bytes of part k; depths[k]: pixel_count depth
// values of part k, as glReadPixels gives GL_DEPTH_COMPONENT in
// GL_UNSIGNED_INT (larger is farther).  Parts in drawing order; out gets
// 4 * pixel_count bytes.  part_count >= 1.
void merge_by_depth(const uint8_t* const* colors, const uint32_t* const* depths, size_t part_count,
                    size_t pixel_count, uint8_t* out);
