/*
 * Makes boxes and flat grids as OBJ text and derives new models from existing OBJ text. The makers
 * write positions and texture coordinates before the faces and compute the 1-based indices from
 * the order of writing. The derived forms work line by line and touch only lines with a matching
 * keyword, so the order of lines, and with it every index, stays valid.
 */
#include "tools/shape_generator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// All three values are passed every time, so format may hold up to three conversions, each for a
// double; printf ignores surplus arguments, which lets a "vt" line use only two.
void append_line(std::string& out, const char* format, double a, double b, double c) {
    char line[160];
    const int n = std::snprintf(line, sizeof line, format, a, b, c);
    out.append(line, static_cast<size_t>(n));
}

// Position and texture indices differ per corner, while the one normal index serves the whole
// face, which keeps it flat.
void append_face(std::string& out, const long* v, const long* vt, long vn, int corners) {
    out += "f";
    for (int k = 0; k < corners; ++k) {
        char text[64];
        const int n = std::snprintf(text, sizeof text, " %ld/%ld/%ld", v[k], vt[k], vn);
        out.append(text, static_cast<size_t>(n));
    }
    out += "\n";
}

}  // namespace

std::string box_obj(double sx, double sy, double sz, double x0, double y0, double z0, const std::string& mtl_name) {
    std::string out = "# box\n";
    if (!mtl_name.empty()) out += "mtllib " + mtl_name + "\n";
    for (int i = 0; i < 8; ++i)
        append_line(out, "v %.9g %.9g %.9g\n", x0 + (i & 1 ? sx : 0.0), y0 + (i & 2 ? sy : 0.0),
                    z0 + (i & 4 ? sz : 0.0));
    out += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // Corners by bit: 1 = +x, 2 = +y, 4 = +z.  Each side's corners go
    // counter-clockwise seen from outside, its normal along the axis.
    struct Side {
        int corners[4];
        double normal[3];
    };
    // The position in this table is also the normal's number: side f uses "vn" f + 1. In the first
    // side the corners 0, 2, 3 go along +y and then +x, whose cross product points to -z.
    const Side sides[6] = {{{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},  {{0, 4, 6, 2}, {-1, 0, 0}},
                           {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 6, 7, 3}, {0, 1, 0}}};
    for (const Side& s : sides) append_line(out, "vn %g %g %g\n", s.normal[0], s.normal[1], s.normal[2]);
    const long vt[4] = {1, 2, 3, 4};
    for (int f = 0; f < 6; ++f) {
        long v[4];
        for (int k = 0; k < 4; ++k) v[k] = sides[f].corners[k] + 1;
        append_face(out, v, vt, f + 1, 4);
    }
    return out;
}

std::string moved_obj(const std::string& obj, double scale, double dx, double dy, double dz) {
    std::string out;
    out.reserve(obj.size() + obj.size() / 4);
    size_t begin = 0;
    while (begin < obj.size()) {
        size_t end = obj.find('\n', begin);
        end = end == std::string::npos ? obj.size() : end + 1;
        const std::string line = obj.substr(begin, end - begin);
        // The blank keeps "vt" and "vn" lines out. Normals can stay as they are, since a move and
        // a positive uniform scale leave directions unchanged.
        if (line.compare(0, 2, "v ") == 0) {
            double x = 0, y = 0, z = 0;
            std::sscanf(line.c_str() + 2, "%lf %lf %lf", &x, &y, &z);
            append_line(out, "v %.9g %.9g %.9g\n", x * scale + dx, y * scale + dy, z * scale + dz);
        } else {
            out += line;
        }
        begin = end;
    }
    return out;
}

std::string grid_obj(int columns, int rows, bool triangles) {
    std::string out = "# grid\n";
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            append_line(out, "v %.9g %.9g %.9g\n", double(c) / columns, double(r) / rows, 0.0);
            append_line(out, "vt %.9g %.9g\n", double(c) / columns, double(r) / rows, 0.0);
        }
    out += "vn 0 0 1\n";
    // Vertices run along each row from the bottom up, counted from 1: with 2 columns a row has 3,
    // so row 1 starts at 4.
    const auto index = [columns](int c, int r) { return 1L + r * long(columns + 1) + c; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const long quad[4] = {index(c, r), index(c + 1, r), index(c + 1, r + 1), index(c, r + 1)};
            if (triangles) {
                // Both triangles share the diagonal from the first to the third corner and keep
                // the quad's winding.
                const long a[3] = {quad[0], quad[1], quad[2]}, b[3] = {quad[0], quad[2], quad[3]};
                append_face(out, a, a, 1, 3);
                append_face(out, b, b, 1, 3);
            } else {
                append_face(out, quad, quad, 1, 4);
            }
        }
    return out;
}

std::string rewritten_lines(const std::string& obj, const std::function<void(std::string& line)>& rewrite) {
    std::string out;
    size_t begin = 0;
    while (begin < obj.size()) {
        size_t end = obj.find('\n', begin);
        if (end == std::string::npos) end = obj.size();
        std::string line = obj.substr(begin, end - begin);
        rewrite(line);
        out += line + "\n";
        // Steps over the line feed; a text ending in one therefore gives no extra empty line at
        // the end.
        begin = end + 1;
    }
    return out;
}

std::string rewound_obj(const std::string& obj) {
    return rewritten_lines(obj, [](std::string& line) {
        if (line.compare(0, 2, "f ") != 0) return;
        std::vector<std::string> corners;
        for (size_t at = 2; at < line.size();) {
            // A blank not found is npos, which min turns into the line's end, so the last corner
            // is cut there.
            const size_t blank = std::min(line.find(' ', at), line.size());
            if (blank > at) corners.push_back(line.substr(at, blank - at));
            at = blank + 1;
        }
        line = "f";
        // "f 1 2 3 4" becomes "f 4 3 2 1"; each corner moves as a whole, keeping its texture and
        // normal indices.
        for (auto c = corners.rbegin(); c != corners.rend(); ++c) line += " " + *c;
    });
}
