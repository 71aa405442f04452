// A stroke's quad on the picture: its corners projected as GL projects a
// vertex, the edges that decide which pixel centres it covers, and the
// planes its texture coordinates and depth lie on.  No GL.
//
// Coverage is a scanline rule with half-open intervals: a pixel whose centre
// (px + 0.5, py + 0.5) lies on an edge belongs to the polygon on the edge's
// right in x, and a centre on a vertex's row to the polygon above it.  Two
// polygons that share an edge (the quad's two triangles, or neighbouring
// quads of a strip) cover every pixel along it exactly once, as GL's fill
// rule does, so no pixel is blended twice.
#pragma once

#include <cstdint>

// One corner in window coordinates relative to the viewport's origin (x
// right, y up, pixels; z the window depth, 0 near to 1 far) with its
// texture coordinate.
struct WindowCorner {
    double x = 0.0, y = 0.0, z = 0.0;
    float s = 0.0f, t = 0.0f;
};

// An edge from its lower end (x0, y0) up to y1, x advancing by dxdy per
// unit of y; crossed by the rows whose centre yc has y0 <= yc < y1, at
// x0 + (yc - y0) x dxdy.  Horizontal edges (y1 <= y0) are crossed by none.
struct QuadEdge {
    float x0 = 0.0f, y0 = 0.0f, y1 = 0.0f, dxdy = 0.0f;
};

// An attribute (s, t or depth) on a plane over the picture: at the pixel
// centre (px + 0.5, py + 0.5) it is dx x xr + (dy x yr + at_ref), where
// xr = float(px - ref_x) + 0.5 and yr = float(py - ref_y) + 0.5, each sum
// and product rounded to float, in this order.
struct AttributePlane {
    float dx = 0.0f, dy = 0.0f, at_ref = 0.0f;
};

// What painting one quad needs.  The quad is drawn as two triangles,
// corners (0, 1, 2) and (0, 2, 3), each with its own planes; when both
// triangles lie on the same planes (a flat stroke facing the viewer) it is
// one part, the quad's outline on the first triangle's planes.
struct QuadSetup {
    int ref_x = 0, ref_y = 0;
    // The pixels the quad may cover, clipped to the picture: columns
    // [col_begin, col_end), rows [row_begin, row_end).
    int col_begin = 0, col_end = 0, row_begin = 0, row_end = 0;
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;  // the stroke's colour; alpha is its opacity
    uint8_t part_count = 0;                         // 0: nothing to paint
    uint8_t part_edge_count[2] = {0, 0};
    uint8_t part_edges[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};  // indices into edges
    QuadEdge edges[5];  // corner k to k + 1 for k = 0..3, then the diagonal 0 to 2
    AttributePlane s[2], t[2], z[2];  // per part
};

// The corners of a quad that GL would clip away in x and y beyond this
// distance from the picture (pixels) are not painted: such quads lie in
// front of the near plane, which clips them whole (see setup_quad).
constexpr double quad_coordinate_limit = 65536.0;

// Projects an eye-space point as GL does (projection column-major, then the
// divide by w, then the viewport, whose origin is subtracted) into `out`,
// texture coordinate untouched.  False, `out` untouched, when w <= 0 (at or
// behind the eye).
bool project_corner(const double projection[16], const int viewport[4], double x, double y, double z,
                    WindowCorner& out);

// The setup of a quad of four corners (in drawing order, convex) and the
// colour bytes, for a picture of width x height pixels.  part_count is 0
// (nothing painted) when the quad covers no pixel centre of the picture,
// has no area, or a corner or plane is not finite or lies beyond
// quad_coordinate_limit.
void setup_quad(const WindowCorner corners[4], const uint8_t rgba[4], int width, int height, QuadSetup& out);

// The columns [*begin, *end) of row py that part `part` of the quad covers
// (unclipped); false when it covers none.
bool part_span(const QuadSetup& quad, int part, int py, int* begin, int* end);
