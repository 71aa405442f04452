#include "model/surface_closure.h"

#include <cstring>

namespace {

uint64_t mix(uint64_t z) {
    // splitmix64's finaliser.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t bits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 is the same place as 0
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

uint64_t position_hash(const Vector3& p) {
    return mix(mix(mix(bits(p.x)) ^ bits(p.y)) ^ bits(p.z));
}

// An edge run from a to b; edge(a, b) and edge(b, a) differ.
uint64_t edge(uint64_t a, uint64_t b) { return mix(a * 0x9E3779B97F4A7C15ull + mix(b)); }

}  // namespace

bool is_closed_surface(const Vector3* vertices, const int32_t* vertex_indices, const uint8_t* is_triangle,
                       size_t face_count) {
    // Each directed edge adds its hash and takes away its reverse's: the sum
    // is 0 when every edge is matched by one run the other way.
    uint64_t sum = 0;
    for (size_t f = 0; f < face_count; ++f) {
        const size_t corners = is_triangle[f] == 1 ? 3 : 4;
        uint64_t h[4];
        for (size_t k = 0; k < corners; ++k)
            h[k] = position_hash(vertices[static_cast<size_t>(vertex_indices[4 * f + k])]);
        for (size_t k = 0; k < corners; ++k) {
            const uint64_t a = h[k], b = h[(k + 1) % corners];
            sum += edge(a, b) - edge(b, a);
        }
    }
    return sum == 0;
}
