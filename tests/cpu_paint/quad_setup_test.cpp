// Coverage and set-up of one quad: the pixels whose centres it holds, each
// once even where two polygons meet, and the quads it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cpu_paint/quad_setup.h"

namespace {

const uint8_t opaque_white[4] = {255, 255, 255, 255};

WindowCorner corner(double x, double y, float s = 0.0f, float t = 0.0f, double z = 0.5) {
    WindowCorner c;
    c.x = x;
    c.y = y;
    c.z = z;
    c.s = s;
    c.t = t;
    return c;
}

// How many times each pixel of a width x height picture is covered by the
// parts of `quads`.
std::vector<int> coverage(const std::vector<QuadSetup>& quads, int width, int height) {
    std::vector<int> count(static_cast<size_t>(width) * height, 0);
    for (const QuadSetup& q : quads)
        for (int part = 0; part < q.part_count; ++part)
            for (int py = q.row_begin; py < q.row_end; ++py) {
                int begin, end;
                if (!part_span(q, part, py, &begin, &end)) continue;
                for (int px = std::max(begin, 0); px < std::min(end, width); ++px)
                    ++count[static_cast<size_t>(py) * width + px];
            }
    return count;
}

// Signed distance-like test of a point against a convex counter-clockwise
// polygon: the smallest of its edge functions, each over the edge's length.
double inside_margin(const WindowCorner* c, int n, double x, double y) {
    double margin = std::numeric_limits<double>::max();
    for (int k = 0; k < n; ++k) {
        const WindowCorner& a = c[k];
        const WindowCorner& b = c[(k + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        margin = std::min(margin, (ex * (y - a.y) - ey * (x - a.x)) / std::sqrt(ex * ex + ey * ey));
    }
    return margin;
}

TEST(QuadSetup, CoversThePixelCentresInsideItsOutline) {
    const int w = 90, h = 70;
    for (int turn = 0; turn < 12; ++turn) {
        const double a = turn * 0.37, side = 9.0 + 5.0 * turn;
        WindowCorner c[4];
        for (int k = 0; k < 4; ++k) {
            const double ang = a + k * 3.14159265358979323846 / 2.0;
            c[k] = corner(45.3 + side * std::cos(ang), 33.8 + side * std::sin(ang));
        }
        QuadSetup q;
        setup_quad(c, opaque_white, w, h, q);
        ASSERT_EQ(q.part_count, 1);
        const std::vector<int> count = coverage({q}, w, h);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const double m = inside_margin(c, 4, px + 0.5, py + 0.5);
                const int n = count[static_cast<size_t>(py) * w + px];
                if (m > 1e-3) {
                    EXPECT_EQ(n, 1) << px << "," << py << " turn " << turn;
                } else if (m < -1e-3) {
                    EXPECT_EQ(n, 0) << px << "," << py << " turn " << turn;
                }
            }
    }
}

TEST(QuadSetup, PolygonsSharingAnEdgeCoverEachPixelOnce) {
    // A strip of three quads bending through shared edges, the middle one
    // not flat (its fourth corner's texture coordinate is off its plane),
    // so it is painted as two triangles meeting on its diagonal.
    const int w = 120, h = 60;
    const WindowCorner rail_low[4] = {corner(3.2, 5.1), corner(40.0, 8.5), corner(80.5, 4.25), corner(117.0, 20.0)};
    const WindowCorner rail_high[4] = {corner(2.0, 40.0), corner(41.5, 50.5), corner(79.0, 44.0), corner(110.0, 57.5)};
    std::vector<QuadSetup> quads(3);
    for (int k = 0; k < 3; ++k) {
        WindowCorner c[4] = {rail_low[k], rail_low[k + 1], rail_high[k + 1], rail_high[k]};
        if (k == 1) c[3].s = 0.7f;
        setup_quad(c, opaque_white, w, h, quads[k]);
    }
    EXPECT_EQ(quads[0].part_count, 1);
    EXPECT_EQ(quads[1].part_count, 2);
    const std::vector<int> count = coverage(quads, w, h);
    int covered = 0;
    for (const int n : count) {
        EXPECT_LE(n, 1);
        covered += n;
    }
    EXPECT_GT(covered, 3000);
    // Inside the strip, away from its outer rails, no pixel is missed.
    for (int px = 10; px < 100; ++px) EXPECT_EQ(count[static_cast<size_t>(25) * w + px], 1) << px;
}

TEST(QuadSetup, RefusesQuadsWithNothingToPaint) {
    const int w = 50, h = 50;
    struct Refused {
        const char* why;
        WindowCorner c[4];
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Refused cases[] = {
        {"no area", {corner(10, 10), corner(10, 10), corner(10, 10), corner(10, 10)}},
        {"a line", {corner(10, 10), corner(20, 20), corner(30, 30), corner(40, 40)}},
        {"off the picture", {corner(60, 10), corner(70, 10), corner(70, 20), corner(60, 20)}},
        {"not finite", {corner(10, 10), corner(20, nan), corner(20, 20), corner(10, 20)}},
        {"past the coordinate limit", {corner(10, 10), corner(1e6, 10), corner(1e6, 20), corner(10, 20)}},
    };
    for (const Refused& r : cases) {
        QuadSetup q;
        setup_quad(r.c, opaque_white, w, h, q);
        EXPECT_EQ(q.part_count, 0) << r.why;
    }
}

TEST(QuadSetup, ProjectionRefusesPointsAtOrBehindTheEye) {
    // glFrustum(-1, 1, -1, 1, 1, 10): w is minus eye z.
    double p[16] = {};
    p[0] = 1.0;
    p[5] = 1.0;
    p[10] = -11.0 / 9.0;
    p[11] = -1.0;
    p[14] = -20.0 / 9.0;
    const int viewport[4] = {5, 7, 200, 100};
    WindowCorner c;
    EXPECT_FALSE(project_corner(p, viewport, 0.0, 0.0, 0.0, c));
    EXPECT_FALSE(project_corner(p, viewport, 0.0, 0.0, 1.0, c));
    ASSERT_TRUE(project_corner(p, viewport, 0.5, -0.25, -2.0, c));
    // Relative to the viewport's origin; the depth range 0 (near) to 1 (far).
    EXPECT_DOUBLE_EQ(c.x, (0.25 + 1.0) * 100.0);
    EXPECT_DOUBLE_EQ(c.y, (-0.125 + 1.0) * 50.0);
    ASSERT_TRUE(project_corner(p, viewport, 0.0, 0.0, -1.0, c));
    EXPECT_NEAR(c.z, 0.0, 1e-12);
    ASSERT_TRUE(project_corner(p, viewport, 0.0, 0.0, -10.0, c));
    EXPECT_NEAR(c.z, 1.0, 1e-12);
}

}  // namespace
