/*
 * Builds the input the painter's tests share: corner vertices for square strokes and curved
 * strips, the projection that goes with them, and brush texels made by formula. Positions are in
 * pixels and depth is stored negated as eye z, so a batch lands where intended only under
 * test_projection for the same picture size. Strokes are appended to the caller's batch, so the
 * order of calls is the order within it.
 */
#include "tests/cpu_paint/stroke_sets.h"

#include <cmath>

#include "painterly/long_stroke.h"

void add_test_stroke(const TestStroke& stroke, std::vector<StrokeVertex>& batch) {
    const float corner_x[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, corner_y[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const float tex_s[4] = {0, 1, 1, 0}, tex_t[4] = {0, 0, 1, 1};
    const double a = stroke.angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (int k = 0; k < 4; ++k) {
        StrokeVertex v;
        v.s = tex_s[k];
        v.t = tex_t[k];
        v.r = stroke.rgba[0] / 255.0f;
        v.g = stroke.rgba[1] / 255.0f;
        v.b = stroke.rgba[2] / 255.0f;
        v.a = stroke.rgba[3] / 255.0f;
        // The corner offset is turned and then moved to the centre: at 90 degrees (-0.5, -0.5)
        // becomes (0.5, -0.5) while its texture coordinate stays (0, 0), so the brush turns with
        // the stroke.
        v.x = static_cast<float>(stroke.x + stroke.side * (c * corner_x[k] - s * corner_y[k]));
        v.y = static_cast<float>(stroke.y + stroke.side * (s * corner_x[k] + c * corner_y[k]));
        v.z = -stroke.depth;
        batch.push_back(v);
    }
}

void add_test_strip(float cx, float cy, float radius, float from_degrees, int steps, float width, float depth,
                    const uint8_t rgba[4], std::vector<StrokeVertex>& batch) {
    std::vector<WindowPoint> path;
    // Includes both ends of the arc: 3 steps from 0 give points at 0, 30, 60 and 90 degrees. steps
    // must be at least 1, as it divides.
    for (int k = 0; k <= steps; ++k) {
        const double a = (from_degrees + 90.0 * k / steps) * 3.14159265358979323846 / 180.0;
        path.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    std::vector<StripCorner> corners;
    stroke_strip(path, width, corners);
    for (const StripCorner& c : corners) {
        StrokeVertex v;
        v.x = static_cast<float>(c.x);
        v.y = static_cast<float>(c.y);
        v.z = -depth;
        v.s = c.s;
        v.t = c.t;
        v.r = rgba[0] / 255.0f;
        v.g = rgba[1] / 255.0f;
        v.b = rgba[2] / 255.0f;
        v.a = rgba[3] / 255.0f;
        batch.push_back(v);
    }
}

void test_projection(int width, int height, double out[16]) {
    for (int k = 0; k < 16; ++k) out[k] = 0.0;
    out[0] = 2.0 / width;
    out[5] = 2.0 / height;
    // With out[14], eye z becomes -2z - 1: -0.25 gives -0.5, which is window depth 0.25.
    out[10] = -2.0;
    out[12] = -1.0;
    out[13] = -1.0;
    out[14] = -1.0;
    out[15] = 1.0;
}

BrushTexels test_brush(int width, int height, bool white) {
    BrushTexels b;
    b.width = width;
    b.height = height;
    b.rgba.resize(4 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &b.rgba[4 * (static_cast<size_t>(y) * width + x)];
            const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
            const double r = std::sqrt(dx * dx + dy * dy) * 2.0;
            p[3] = static_cast<uint8_t>(r >= 1.0 ? 0 : std::lround(255.0 * (1.0 - r * r)));
            p[0] = white ? 255 : static_cast<uint8_t>(40 + 200 * x / width);
            p[1] = white ? 255 : static_cast<uint8_t>(250 - 180 * y / height);
            p[2] = white ? 255 : static_cast<uint8_t>((x * 7 + y * 13) & 255);
        }
    return b;
}
