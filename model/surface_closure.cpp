/*
 * Answers two separate questions about a mesh, each in one pass over its faces. The closure test
 * hashes vertex positions, joins the hashes of neighbouring corners into edge hashes and xors
 * those into one sum, which pairs of equal edges cancel. The winding test sets each face's cross
 * product against its summed corner normals and lets the faces vote. Both step through the index
 * arrays four entries per face, triangles included.
 */
#include "model/surface_closure.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    // The nesting makes the order of coordinates count; a plain xor would hash (1, 2, 3) and (3,
    // 2, 1) alike.
    return mix(mix(mix(bits(p.x)) ^ bits(p.y)) ^ bits(p.z));
}

// The edge between a and b, either way round.
uint64_t edge(uint64_t a, uint64_t b) {
    return mix(std::min(a, b) * 0x9E3779B97F4A7C15ull + mix(std::max(a, b)));
}

size_t corner_count(const uint8_t* is_triangle, size_t f) { return is_triangle[f] == 1 ? 3 : 4; }

}  // namespace

bool is_closed_surface(const Vector3* vertices, size_t vertex_count, const int32_t* vertex_indices,
                       const uint8_t* is_triangle, size_t face_count) {
    std::vector<uint64_t> place(vertex_count);
    for (size_t v = 0; v < vertex_count; ++v) place[v] = position_hash(vertices[v]);
    // An edge used an even number of times leaves the xor of all edges'
    // hashes as it was; a border edge, used once, does not.
    uint64_t sum = 0;
    for (size_t f = 0; f < face_count; ++f) {
        const size_t corners = corner_count(is_triangle, f);
        const int32_t* corner = vertex_indices + 4 * f;
        // The modulo closes the outline: a triangle's k = 2 pairs corner 2 with corner 0.
        for (size_t k = 0; k < corners; ++k)
            sum ^= edge(place[static_cast<size_t>(corner[k])], place[static_cast<size_t>(corner[(k + 1) % corners])]);
    }
    // Without faces the sum stays 0, so an empty mesh counts as closed.
    return sum == 0;
}

bool is_wound_clockwise(const Vector3* vertices, const Vector3* normals, const int32_t* vertex_indices,
                        const int32_t* normal_indices, const uint8_t* is_triangle, size_t face_count) {
    size_t clockwise = 0, counter_clockwise = 0;
    for (size_t f = 0; f < face_count; ++f) {
        const Vector3& p0 = vertices[static_cast<size_t>(vertex_indices[4 * f])];
        const Vector3& p1 = vertices[static_cast<size_t>(vertex_indices[4 * f + 1])];
        const Vector3& p2 = vertices[static_cast<size_t>(vertex_indices[4 * f + 2])];
        const double e1[3] = {double(p1.x) - p0.x, double(p1.y) - p0.y, double(p1.z) - p0.z};
        const double e2[3] = {double(p2.x) - p0.x, double(p2.y) - p0.y, double(p2.z) - p0.z};
        const double winding[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
        double normal[3] = {0, 0, 0};
        for (size_t k = 0; k < corner_count(is_triangle, f); ++k) {
            const Vector3& n = normals[static_cast<size_t>(normal_indices[4 * f + k])];
            normal[0] += n.x;
            normal[1] += n.y;
            normal[2] += n.z;
        }
        // Only the sign matters, so nothing is normalised: corners (0,0,0), (1,0,0), (0,1,0) wind
        // to (0,0,1), and normals summing to (0,0,-3) give -3, clockwise.
        const double agreement = winding[0] * normal[0] + winding[1] * normal[1] + winding[2] * normal[2];
        if (agreement < 0)
            clockwise++;
        else if (agreement > 0)
            counter_clockwise++;
    }
    // One vote per face whatever its area; a tie gives false.
    return clockwise > counter_clockwise;
}
