/*
 * Prepares a textured quadrilateral for filling row by row. project_corner takes a point to window
 * coordinates; setup_quad turns four such corners into a clipped pixel box, edges and planes for
 * s, t and depth; part_span then gives the columns a part covers in one row. A quad whose two
 * triangles share the same planes stays one part of four edges, otherwise each usable triangle is
 * a part of its own. Corners must go round the outline in order, since the edges join neighbours
 * and the diagonal joins corners 0 and 2.
 */
#include "cpu_paint/quad_setup.h"

#include <algorithm>
#include <cmath>

namespace {

// The coordinate limit also keeps the conversions to int in first_pixel_at and for the reference
// pixel within range.
bool finite_corner(const WindowCorner& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.s) &&
           std::isfinite(c.t) && std::fabs(c.x) <= quad_coordinate_limit && std::fabs(c.y) <= quad_coordinate_limit;
}

// Both ends as floats first, so that an edge shared by two polygons, given
// in either direction, is the same edge bit for bit.
QuadEdge edge_between(const WindowCorner& a, const WindowCorner& b) {
    float ax = static_cast<float>(a.x), ay = static_cast<float>(a.y);
    float bx = static_cast<float>(b.x), by = static_cast<float>(b.y);
    // The lower end goes first, the left one on a tie. part_span relies on y0 <= y1; a level edge
    // gets slope 0 and is never crossed.
    if (by < ay || (by == ay && bx < ax)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    QuadEdge e;
    e.x0 = ax;
    e.y0 = ay;
    e.y1 = by;
    e.dxdy = by > ay ? (bx - ax) / (by - ay) : 0.0f;
    return e;
}

// Planes through three corners; false when they have no area on the
// picture or a plane is not usable.
bool triangle_planes(const WindowCorner& a, const WindowCorner& b, const WindowCorner& c, int ref_x, int ref_y,
                     AttributePlane& s, AttributePlane& t, AttributePlane& z) {
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
    // Twice the signed area. Its sign cancels in the gradients below, so either winding works.
    const double area = ux * vy - vx * uy;
    if (area == 0.0 || !std::isfinite(area)) return false;
    const double values[3][3] = {{a.s, b.s, c.s}, {a.t, b.t, c.t}, {a.z, b.z, c.z}};
    AttributePlane* planes[3] = {&s, &t, &z};
    for (int k = 0; k < 3; ++k) {
        const double du = values[k][1] - values[k][0], dv = values[k][2] - values[k][0];
        // Cramer's rule. For corners (0, 0), (4, 0), (0, 2) with s = 0, 1, 0 the area is 8, gx = 1
        // * 2 / 8 = 0.25 and gy = 0.
        const double gx = (du * vy - dv * uy) / area;
        const double gy = (ux * dv - vx * du) / area;
        // The value at the integer point (ref_x, ref_y); a pixel's centre lies half a pixel
        // further on each axis.
        const double at_ref = values[k][0] + gx * (ref_x - a.x) + gy * (ref_y - a.y);
        // A texture repeated a million times per pixel is no stroke; the
        // bound keeps every value the painter computes finite.
        if (!(std::fabs(gx) <= 1e6 && std::fabs(gy) <= 1e6 && std::fabs(at_ref) <= 1e12)) return false;
        planes[k]->dx = static_cast<float>(gx);
        planes[k]->dy = static_cast<float>(gy);
        planes[k]->at_ref = static_cast<float>(at_ref);
    }
    return true;
}

// The relative part allows for rounding in large values; the small constant lets values near zero
// match.
bool close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(std::fabs(a), std::fabs(b)) + 1e-9f; }

bool same_plane(const AttributePlane& a, const AttributePlane& b) {
    return close(a.dx, b.dx) && close(a.dy, b.dy) && close(a.at_ref, b.at_ref);
}

// The first pixel whose centre is at or right of x: ceil(x - 0.5), for x
// within the coordinate limit (a truncation moved up where it fell short,
// which needs no call into the maths library).
int first_pixel_at(double x) {
    // For x = 3.2, t is 2.7 and truncates to 2, moved up to 3, whose centre 3.5 is right of x. For
    // x = 3.5 the result is 3 too.
    const double t = x - 0.5;
    const int i = static_cast<int>(t);
    return i < t ? i + 1 : i;
}

}  // namespace

bool project_corner(const double projection[16], const int viewport[4], double x, double y, double z,
                    WindowCorner& out) {
    // The matrix is column by column, as OpenGL stores it.
    const double* p = projection;
    const double cx = p[0] * x + p[4] * y + p[8] * z + p[12];
    const double cy = p[1] * x + p[5] * y + p[9] * z + p[13];
    const double cz = p[2] * x + p[6] * y + p[10] * z + p[14];
    const double cw = p[3] * x + p[7] * y + p[11] * z + p[15];
    // Refuses points at or behind the eye plane, and a NaN, before the division; `out` is then
    // untouched.
    if (!(cw > 0.0)) return false;
    // Only the viewport's width and height count, so the result is relative to its lower left
    // corner. s and t are left to the caller.
    out.x = (cx / cw + 1.0) * viewport[2] * 0.5;
    out.y = (cy / cw + 1.0) * viewport[3] * 0.5;
    out.z = (cz / cw + 1.0) * 0.5;
    return true;
}

void setup_quad(const WindowCorner corners[4], const uint8_t rgba[4], int width, int height, QuadSetup& out) {
    // The reset and the colour come before the early returns, so a rejected quad still has defined
    // contents but no parts added.
    out = QuadSetup();
    out.red = rgba[0];
    out.green = rgba[1];
    out.blue = rgba[2];
    out.alpha = rgba[3];
    for (int k = 0; k < 4; ++k)
        if (!finite_corner(corners[k])) return;
    double min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
    for (int k = 1; k < 4; ++k) {
        min_x = std::min(min_x, corners[k].x);
        max_x = std::max(max_x, corners[k].x);
        min_y = std::min(min_y, corners[k].y);
        max_y = std::max(max_y, corners[k].y);
    }
    // The box is clipped to the picture and its ends are exclusive; the + 1 leaves a spare column
    // and row beyond the far corner.
    out.col_begin = std::max(0, first_pixel_at(min_x));
    out.col_end = std::min(width, first_pixel_at(max_x) + 1);
    out.row_begin = std::max(0, first_pixel_at(min_y));
    out.row_end = std::min(height, first_pixel_at(max_y) + 1);
    if (out.col_begin >= out.col_end || out.row_begin >= out.row_end) return;

    // A reference near the quad keeps the offsets from it small, which the float planes need for
    // precision.
    out.ref_x = static_cast<int>(std::floor(corners[0].x));
    out.ref_y = static_cast<int>(std::floor(corners[0].y));
    for (int k = 0; k < 4; ++k) out.edges[k] = edge_between(corners[k], corners[(k + 1) % 4]);
    out.edges[4] = edge_between(corners[0], corners[2]);
    const bool first = triangle_planes(corners[0], corners[1], corners[2], out.ref_x, out.ref_y, out.s[0], out.t[0],
                                       out.z[0]);
    const bool second = triangle_planes(corners[0], corners[2], corners[3], out.ref_x, out.ref_y, out.s[1],
                                        out.t[1], out.z[1]);
    // This holds for a parallelogram with evenly laid texture, for example. One part then avoids
    // walking the diagonal.
    if (first && second && same_plane(out.s[0], out.s[1]) && same_plane(out.t[0], out.t[1]) &&
        same_plane(out.z[0], out.z[1])) {
        out.part_count = 1;
        out.part_edge_count[0] = 4;
        for (uint8_t k = 0; k < 4; ++k) out.part_edges[0][k] = k;
        return;
    }
    // A triangle without area covers no pixel centre; the other is drawn alone.
    const uint8_t triangle_edges[2][3] = {{0, 1, 4}, {4, 2, 3}};
    // Edges 0 to 3 run from corner k to the next and edge 4 is the diagonal, so both triangles use
    // the same edge 4.
    const bool usable[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        if (!usable[k]) continue;
        const int part = out.part_count++;
        out.part_edge_count[part] = 3;
        for (int e = 0; e < 3; ++e) out.part_edges[part][e] = triangle_edges[k][e];
        // `part` never exceeds k, so moving the second triangle's planes down to slot 0 overwrites
        // only those of an unusable first.
        out.s[part] = out.s[k];
        out.t[part] = out.t[k];
        out.z[part] = out.z[k];
    }
}

bool part_span(const QuadSetup& quad, int part, int py, int* begin, int* end) {
    const float yc = static_cast<float>(py) + 0.5f;
    float low = 0.0f, high = 0.0f;
    int crossed = 0;
    for (int k = 0; k < quad.part_edge_count[part]; ++k) {
        const QuadEdge& e = quad.edges[quad.part_edges[part][k]];
        // The upper end is excluded, so a row through a corner where two edges meet end to end
        // counts one of them, not both.
        if (!(e.y0 <= yc && yc < e.y1)) continue;
        const float x = e.x0 + (yc - e.y0) * e.dxdy;
        if (crossed == 0) {
            low = high = x;
        } else {
            low = std::min(low, x);
            high = std::max(high, x);
        }
        ++crossed;
    }
    // The end is exclusive: low 3.5 and high 6.2 give columns 3 to 5. A centre exactly on a shared
    // edge thus belongs to the part on its right alone. The columns are not clipped to the picture
    // here.
    if (crossed < 2) return false;
    *begin = first_pixel_at(low);
    *end = first_pixel_at(high);
    return *begin < *end;
}
