/*
 * Each part boundary is a rounded-down fraction of the face count, so neighbouring parts share it
 * exactly.
 */
#include "software_gl/face_parts.h"

#include <cassert>

std::vector<FaceRange> face_parts(int32_t face_count, size_t part_count) {
    assert(face_count >= 0 && part_count >= 1);
    std::vector<FaceRange> parts(part_count);
    // 64-bit because faces * (k + 1) can overflow int32_t; 10 faces in 3 parts give [0, 3), [3,
    // 6), [6, 10).
    const int64_t faces = face_count;
    const int64_t count = static_cast<int64_t>(part_count);
    for (int64_t k = 0; k < count; ++k)
        parts[static_cast<size_t>(k)] = {static_cast<int32_t>(faces * k / count),
                                         static_cast<int32_t>(faces * (k + 1) / count)};
    return parts;
}
