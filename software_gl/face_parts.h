// Cutting a mesh's faces into the consecutive parts that are drawn apart.
// Plain numbers, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Faces [first, end) of a mesh.
struct FaceRange {
    int32_t first = 0;
    int32_t end = 0;
};

// Faces [0, face_count) cut into part_count consecutive ranges, in order,
// whose sizes differ by at most one face (some empty when there are fewer
// faces than parts).  face_count >= 0, part_count >= 1.
std::vector<FaceRange> face_parts(int32_t face_count, size_t part_count);
