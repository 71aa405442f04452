// Models written the ways other tools write them -- in their own units, away
// from the origin, finely tessellated, as quads -- made here so that tests
// need no downloaded file.  OBJ text with positions, texture coordinates and
// normals on every corner.
#pragma once

#include <functional>
#include <string>

// A box of sides sx, sy, sz whose smallest corner is (x0, y0, z0): six quads,
// counter-clockwise seen from outside, each with its own normal and the
// texture square (0, 0)..(1, 1).  mtl_name non-empty adds an "mtllib" line.
std::string box_obj(double sx, double sy, double sz, double x0, double y0, double z0,
                    const std::string& mtl_name = "");

// `obj` with the position of every "v" line scaled by `scale` about the
// origin, then moved by (dx, dy, dz); every other line as it was.
std::string moved_obj(const std::string& obj, double scale, double dx, double dy, double dz);

// A flat square of side 1 in the plane z = 0, from (0, 0) to (1, 1), cut
// into columns x rows quads (triangles: each quad as two triangles), facing
// +z.
std::string grid_obj(int columns, int rows, bool triangles);

// `obj` with every line (without its line feed) handed to `rewrite`, each
// ending in a line feed afterwards.
std::string rewritten_lines(const std::string& obj, const std::function<void(std::string& line)>& rewrite);

// `obj` with the corners of every "f" line in the other order (its winding
// turned the other way); every other line as it was.
std::string rewound_obj(const std::string& obj);
