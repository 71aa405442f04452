// Faces of five or more corners cut into triangles: convex ones as the fan
// from corner 0, concave ones into triangles that cover exactly the
// polygon, in any plane and either winding.
#include "model/polygon_triangulation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "model/obj_reader.h"
#include "tests/model/fake_disk.h"
#include "tests/model/record_check.h"

namespace {

constexpr double pi = 3.14159265358979323846;

struct Point2 {
    double x, y;
};

double shoelace(const std::vector<Point2>& p) {
    double twice = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

double signed_area(const Point2& a, const Point2& b, const Point2& c) {
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

// Even-odd test; p must not lie on an edge.
bool inside(const std::vector<Point2>& polygon, const Point2& p) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// A six-pointed star: 12 corners, outer radius 1, inner 0.5, corner 0 an
// outer point.  The fan from corner 0 runs outside it.
std::vector<Point2> star() {
    std::vector<Point2> p;
    for (int k = 0; k < 12; ++k) {
        const double r = k % 2 ? 0.5 : 1.0, a = 2 * pi * k / 12;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A comb: a bar along the bottom with `teeth` teeth standing up from it.
std::vector<Point2> comb(int teeth) {
    std::vector<Point2> p = {{0, 0}, {2.0 * teeth - 1, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        p.push_back({2.0 * t + 1, 3});
        p.push_back({2.0 * t, 3});
        if (t > 0) {
            p.push_back({2.0 * t, 1});
            p.push_back({2.0 * t - 1, 1});
        }
    }
    // Straight corners where the teeth meet the bar, as exporters leave them.
    p.insert(p.begin() + 1, {1.0 * teeth, 0});
    return p;
}

// An L with corner 0 at its reflex corner, and a U.
const std::vector<Point2> ell = {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}};
const std::vector<Point2> you = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// The 2D outline placed in 3D: in a plane given by two axes u, v, moved.
std::vector<Vector3> placed(const std::vector<Point2>& outline, const double u[3], const double v[3]) {
    std::vector<Vector3> out;
    for (const Point2& p : outline)
        out.emplace_back(static_cast<float>(3 + p.x * u[0] + p.y * v[0]), static_cast<float>(-2 + p.x * u[1] + p.y * v[1]),
                         static_cast<float>(5 + p.x * u[2] + p.y * v[2]));
    return out;
}

void expect_exact_cover(const std::vector<Point2>& outline, const std::vector<int32_t>& triangles) {
    ASSERT_EQ(triangles.size(), 3 * (outline.size() - 2));
    const double area = std::fabs(shoelace(outline));
    const double winding = shoelace(outline) > 0 ? 1.0 : -1.0;
    double covered = 0.0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Point2& a = outline[static_cast<size_t>(triangles[t])];
        const Point2& b = outline[static_cast<size_t>(triangles[t + 1])];
        const Point2& c = outline[static_cast<size_t>(triangles[t + 2])];
        const double s = winding * signed_area(a, b, c);
        EXPECT_GE(s, 0.0) << "triangle " << t / 3 << " wound as the polygon";
        covered += s;
        if (s > 1e-9) {
            const Point2 centre = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            EXPECT_TRUE(inside(outline, centre)) << "triangle " << t / 3 << " lies inside";
        }
    }
    // Inside, wound alike and summing to the area: they cover it once.
    EXPECT_NEAR(covered, area, 1e-9 * area);
}

// The fan from corner 0 of a polygon of `count` corners: (0, k, k + 1).
std::vector<int32_t> fan(int32_t count) {
    std::vector<int32_t> triangles;
    for (int32_t k = 1; k + 1 < count; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
    return triangles;
}

struct CutCase {
    const char* name;
    std::vector<Point2> outline;
};

class ConcaveCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ConcaveCut, TrianglesCoverExactlyThePolygonInAnyPlaneAndWinding) {
    const double planes[3][2][3] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{0.6, 0, 0.8}, {0, 1, 0}}};
    for (int plane = 0; plane < 3; ++plane) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "plane " << plane << (reversed ? ", reversed" : ""));
            const std::vector<Point2>& given = GetParam().outline;
            const std::vector<Point2> outline =
                reversed ? std::vector<Point2>(given.rbegin(), given.rend()) : given;
            std::vector<int32_t> triangles;
            EXPECT_FALSE(triangulate_polygon(placed(outline, planes[plane][0], planes[plane][1]).data(),
                                             outline.size(), triangles))
                << "a concave polygon is not cut as the fan";
            expect_exact_cover(outline, triangles);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Polygons, ConcaveCut,
                         ::testing::Values(CutCase{"star_of_12_corners", star()}, CutCase{"ell", ell},
                                           CutCase{"you", you}, CutCase{"comb_of_5_teeth", comb(5)}),
                         [](const ::testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

TEST(PolygonCut, ConvexPolygonsKeepTheFan) {
    std::vector<Point2> hexagon;
    for (int k = 0; k < 6; ++k) hexagon.push_back({std::cos(2 * pi * k / 6), std::sin(2 * pi * k / 6)});
    // A square with a straight corner in the middle of a side.
    const std::vector<Point2> square = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    const double u[3] = {1, 0, 0}, v[3] = {0, 0, 1};
    for (const std::vector<Point2>& outline : {hexagon, square}) {
        std::vector<int32_t> triangles;
        EXPECT_TRUE(triangulate_polygon(placed(outline, u, v).data(), outline.size(), triangles));
        EXPECT_EQ(triangles, fan(static_cast<int32_t>(outline.size())));
    }
}

TEST(PolygonCut, PolygonsWithoutAreaOrWithACornerNotFiniteKeepTheFan) {
    const std::vector<Vector3> one_line = {Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3),
                                           Vector3(4, 4, 4)};
    const std::vector<Vector3> not_finite = {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 1, 0),
                                             Vector3(2, 2, 0), Vector3(NAN, 2, 0)};
    for (const std::vector<Vector3>& polygon : {one_line, not_finite}) {
        std::vector<int32_t> triangles;
        EXPECT_TRUE(triangulate_polygon(polygon.data(), polygon.size(), triangles));
        EXPECT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    }
}

// Crossing itself, a polygon has no cut that covers it once: it is
// ear-clipped when an ear is found at every step, and keeps the fan when
// one is not; either way count - 2 triangles of its corners.
TEST(PolygonCut, SelfCrossingPolygonsAreEarClippedWhenEveryStepFindsAnEar) {
    const struct {
        const char* name;
        std::vector<Vector3> corners;
        bool fan;
    } cases[] = {
        {"pentagon", {Vector3(0, 0, 0), Vector3(4, 4, 0), Vector3(4, 0, 0), Vector3(0, 4, 0), Vector3(2, 6, 0)}, false},
        {"hexagon",
         {Vector3(0, 0, 0), Vector3(2, 2, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector3(-1, 1, 0), Vector3(-1, 3, 0)},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t count = static_cast<int32_t>(c.corners.size());
        std::vector<int32_t> triangles;
        EXPECT_EQ(triangulate_polygon(c.corners.data(), c.corners.size(), triangles), c.fan);
        ASSERT_EQ(triangles.size(), 3u * (c.corners.size() - 2));
        for (int32_t corner : triangles) EXPECT_TRUE(corner >= 0 && corner < count) << corner;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            EXPECT_NE(triangles[t], triangles[t + 1]);
            EXPECT_NE(triangles[t + 1], triangles[t + 2]);
            EXPECT_NE(triangles[t + 2], triangles[t]);
        }
        if (c.fan) {
            EXPECT_EQ(triangles, fan(count));
        }
    }
}

// A comb of 1000 teeth (4000 corners) is cut correctly and quickly.
TEST(PolygonCut, ALargeConcavePolygonIsCutInLittleTime) {
    const std::vector<Point2> outline = comb(1000);
    const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const std::vector<Vector3> polygon = placed(outline, u, v);
    std::vector<int32_t> triangles;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(triangulate_polygon(polygon.data(), polygon.size(), triangles));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    expect_exact_cover(outline, triangles);
}

// The fault: a concave face read as the fan from its corner 0, triangles
// outside the face.  Read from a file whose vertices come before the face,
// as exporters write them, and from one whose face names vertices that come
// after it.
TEST(Reader, AConcaveTwelveCornerFaceIsCutIntoTrianglesCoveringExactlyItsArea) {
    const std::vector<Point2> outline = star();
    std::string vertices;
    for (const Point2& p : outline) vertices += "v " + std::to_string(p.x) + " " + std::to_string(p.y) + " 0\n";
    std::string face = "f";
    for (int k = 1; k <= 12; ++k) face += " " + std::to_string(k) + "/1/1";
    face += "\n";
    for (const std::string& obj : {vertices + "vt 0 0\nvn 0 0 1\n" + face, "vt 0 0\nvn 0 0 1\n" + face + vertices}) {
        SCOPED_TRACE(obj.substr(0, 2));
        Read r;
        read_into(r, obj);
        EXPECT_EQ(record_fault(r.mesh), "");
        EXPECT_EQ(r.console, report(12, 1, 1, 1, obj.size()));
        ASSERT_EQ(r.mesh.face_count, 10);
        std::vector<Point2> read_outline;
        for (const Vector3& p : r.mesh.vertices) read_outline.push_back({p.x, p.y});
        std::vector<int32_t> triangles;
        for (int f = 0; f < r.mesh.face_count; ++f) {
            EXPECT_EQ(r.mesh.is_triangle[static_cast<size_t>(f)], 1);
            for (int k = 0; k < 3; ++k) triangles.push_back(r.mesh.vertex_indices[4 * static_cast<size_t>(f) + k]);
        }
        expect_exact_cover(read_outline, triangles);
    }
}

}  // namespace
