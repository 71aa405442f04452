/*
 * Computes a unit sphere in two forms, OBJ text and index arrays, from the same ring latitudes,
 * longitudes and winding. Both store the rings from south to north and then the poles, so a
 * corner's index follows from its ring and gore by arithmetic, without a lookup table. The text
 * form repeats vertices at the seam and the poles to give them separate texture coordinates; the
 * array form has none and shares those vertices. The file writer derives segments and stacks from
 * a wanted face count and saves the text form.
 */
#include "tools/mesh_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The buffer must hold the whole line, because snprintf returns the full length even when it cuts
// the text, and that length is what gets appended.
void append(std::string& out, const char* keyword, double a, double b) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %.6f %.6f\n", keyword, a, b);
    out.append(line, static_cast<size_t>(n));
}

void append(std::string& out, const char* keyword, double a, double b, double c) {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f\n", keyword, a, b, c);
    out.append(line, static_cast<size_t>(n));
}

void append_corner(std::string& out, long index) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, " %ld/%ld/%ld", index, index, index);
    out.append(text, static_cast<size_t>(n));
}

}  // namespace

std::string sphere_obj(int segments, int stacks, const std::string& mtl_name) {
    const double pi = 3.14159265358979323846;
    std::string out = "# sphere, " + std::to_string(segments) + " segments x " + std::to_string(stacks) +
                      " stacks\n";
    if (!mtl_name.empty()) out += "mtllib " + mtl_name + "\n";
    // Rings 1 .. stacks-1 carry segments + 1 vertices each (the seam is
    // doubled so that u can run to 1); each pole carries one vertex per gore,
    // so that its u sits in the middle of the gore.  Position, texture
    // coordinate and normal share one index.
    auto ring_vertex = [&](int ring, int s) { return 1L + (ring - 1) * long(segments + 1) + s; };
    // OBJ indices count from 1. With 4 segments and 3 stacks the two rings take 1 to 10, the south
    // pole's vertices 11 to 14 and the north pole's 15 to 18.
    const long south = 1L + (stacks - 1) * long(segments + 1);
    const long north = south + segments;
    // The n-th entries of the three lists describe the same vertex, so every step must append to
    // all of them together.
    std::string v, vt, vn;
    for (int ring = 1; ring < stacks; ++ring) {
        // With 4 stacks the rings lie at -45, 0 and 45 degrees; ring 0 and ring 4 would be the
        // poles.
        const double lat = -pi / 2 + pi * ring / stacks;
        for (int s = 0; s <= segments; ++s) {
            const double lon = 2 * pi * s / segments;
            // The minus on z makes longitude run counter-clockwise seen from +y, which the corner
            // order of the faces relies on.
            const double x = std::cos(lat) * std::cos(lon), y = std::sin(lat), z = -std::cos(lat) * std::sin(lon);
            append(v, "v", x, y, z);
            append(vn, "vn", x, y, z);
            append(vt, "vt", double(s) / segments, double(ring) / stacks);
        }
    }
    // South must come before north, as the index bases computed above assume.
    for (int pole = 0; pole < 2; ++pole) {
        for (int s = 0; s < segments; ++s) {
            const double y = pole == 0 ? -1.0 : 1.0;
            append(v, "v", 0.0, y, 0.0);
            append(vn, "vn", 0.0, y, 0.0);
            append(vt, "vt", (s + 0.5) / segments, pole == 0 ? 0.0 : 1.0);
        }
    }
    out += v;
    out += vt;
    out += vn;
    // Counter-clockwise seen from outside.
    for (int s = 0; s < segments; ++s) {
        out += "f";
        append_corner(out, south + s);
        append_corner(out, ring_vertex(1, s + 1));
        append_corner(out, ring_vertex(1, s));
        out += "\n";
    }
    // Each pass joins a ring to the next one north. With 2 stacks there is a single ring, so no
    // quads arise and the two fans meet at the equator.
    for (int ring = 1; ring + 1 < stacks; ++ring) {
        for (int s = 0; s < segments; ++s) {
            out += "f";
            append_corner(out, ring_vertex(ring, s));
            append_corner(out, ring_vertex(ring, s + 1));
            append_corner(out, ring_vertex(ring + 1, s + 1));
            append_corner(out, ring_vertex(ring + 1, s));
            out += "\n";
        }
    }
    for (int s = 0; s < segments; ++s) {
        out += "f";
        append_corner(out, ring_vertex(stacks - 1, s));
        append_corner(out, ring_vertex(stacks - 1, s + 1));
        append_corner(out, north + s);
        out += "\n";
    }
    return out;
}

bool write_sphere_obj(const std::string& path, long faces) {
    // segments * stacks faces in all, with twice as many gores as bands.
    const double stacks = std::sqrt(std::max(faces, 6L) / 2.0);
    // For 1000 faces the root is 22.36, giving 22 stacks, then 1000 / 22 = 45.45 gives 45
    // segments: 990 faces. The lower limits give 3 x 2 = 6 faces.
    const int st = std::max(2, int(std::lround(stacks)));
    const int segments = std::max(3, int(std::lround(double(std::max(faces, 6L)) / st)));
    const std::string text = sphere_obj(segments, st, "");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed after a short write too; its result counts
    // because buffered bytes may be written only then.
    return std::fclose(file) == 0 && ok;
}

void sphere_arrays(int segments, int stacks, std::vector<Vector3>& positions, std::vector<int32_t>& vertex_indices,
                   std::vector<uint8_t>& is_triangle) {
    const double pi = 3.14159265358979323846;
    positions.clear();
    for (int ring = 1; ring < stacks; ++ring) {
        const double lat = -pi / 2 + pi * ring / stacks;
        for (int s = 0; s < segments; ++s) {
            const double lon = 2 * pi * s / segments;
            positions.emplace_back(static_cast<float>(std::cos(lat) * std::cos(lon)), static_cast<float>(std::sin(lat)),
                                   static_cast<float>(-std::cos(lat) * std::sin(lon)));
        }
    }
    // Taken before the poles are added, this is the index of the first vertex after the rings,
    // counted from 0: with 8 segments and 4 stacks, 24, and north is 25.
    const int32_t south = static_cast<int32_t>(positions.size());
    const int32_t north = south + 1;
    positions.emplace_back(0.0f, -1.0f, 0.0f);
    positions.emplace_back(0.0f, 1.0f, 0.0f);
    // The remainder closes the ring: with 8 segments, at(1, 8) is 0, the same vertex as at(1, 0).
    const auto at = [segments](int ring, int s) { return (ring - 1) * segments + s % segments; };
    vertex_indices.clear();
    is_triangle.clear();
    // Counter-clockwise seen from outside, as sphere_obj.
    for (int s = 0; s < segments; ++s) {
        // The trailing 0 only pads the face to four slots, so that face f starts at slot 4 * f;
        // the flag tells it from a real corner.
        vertex_indices.insert(vertex_indices.end(), {south, at(1, s + 1), at(1, s), 0});
        is_triangle.push_back(1);
    }
    for (int ring = 1; ring + 1 < stacks; ++ring)
        for (int s = 0; s < segments; ++s) {
            vertex_indices.insert(vertex_indices.end(),
                                  {at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s)});
            is_triangle.push_back(0);
        }
    for (int s = 0; s < segments; ++s) {
        vertex_indices.insert(vertex_indices.end(), {at(stacks - 1, s), at(stacks - 1, s + 1), north, 0});
        is_triangle.push_back(1);
    }
}
