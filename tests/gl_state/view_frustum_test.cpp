// The view volume's numbers, without GL.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_state/view_frustum.h"

namespace {

// A radius of -1 stands for having no model, and the half height of 1 then equals the near
// distance.
TEST(ViewFrustum, WithoutAModelTheClippingDistancesAre1And100) {
    const ViewFrustum f = view_frustum(500, 600, 0.0f, -1.0f);
    EXPECT_EQ(f.near_distance, 1.0);
    EXPECT_EQ(f.far_distance, 100.0);
    EXPECT_EQ(f.top, 1.0);
    EXPECT_EQ(f.bottom, -1.0);
}

TEST(ViewFrustum, TheHalfHeightIsTheNearDistanceAndTheWidthFollowsTheDrawingArea) {
    struct Case {
        int width, height;
        double half_width_per_near;
    };
    // The last two cases have no area: a zero width or height takes the ratio 1, as a square
    // would, instead of 0 or a division by zero.
    for (const Case& c : {Case{500, 600, 500.0 / 600.0}, Case{900, 500, 1.8}, Case{501, 501, 1.0},
                          Case{0, 600, 1.0}, Case{500, 0, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // These are the distance and radius of a cube of side 2: 1.25 x 2 and sqrt(3) / 2 x 2.
        const ViewFrustum f = view_frustum(c.width, c.height, 2.5f, 1.7320508f);
        EXPECT_EQ(f.top, f.near_distance);
        EXPECT_EQ(f.bottom, -f.near_distance);
        EXPECT_DOUBLE_EQ(f.right, f.near_distance * c.half_width_per_near);
        EXPECT_EQ(f.left, -f.right);
    }
}

TEST(ViewFrustum, TheClippingDistancesHoldTheModelsSphereAtAnyScale) {
    // The factor 1.01 leaves room for the rounding that repeated multiplication gathers, so that
    // 1e4 is still tried.
    for (double extent = 1e-3; extent <= 1e4 * 1.01; extent *= 10) {
        SCOPED_TRACE(extent);
        // A cube of side `extent` at the initial "Translate (Z)".
        const float distance = static_cast<float>(1.25 * extent);
        // Half the cube's diagonal, 0.866 x extent, so the sphere spans 0.384 to 2.116 x extent
        // from the eye; the ratio checked last is built from these, with a margin of 1% at each
        // end.
        const float radius = static_cast<float>(std::sqrt(3.0) / 2 * extent);
        const ViewFrustum f = view_frustum(500, 600, distance, radius);
        EXPECT_LT(f.near_distance, distance - radius);
        EXPECT_GT(f.near_distance, 0.9 * (distance - radius));
        EXPECT_GT(f.far_distance, distance + radius);
        EXPECT_LT(f.far_distance, 1.1 * (distance + radius));
        // Depth precision as for a model of any other size.
        EXPECT_NEAR(f.far_distance / f.near_distance, 2.116 * 1.01 / (0.384 * 0.99), 0.05);
    }
}

TEST(ViewFrustum, AModelReachingTheEyeKeepsTheFarToNearRatioBounded) {
    // The sphere's nearest point lies at 0, -0.5 and -1 here, which cannot serve as a near
    // distance, so the ratio sits exactly at its cap.
    for (float distance : {1.0f, 0.5f, 0.0f}) {
        const ViewFrustum f = view_frustum(500, 600, distance, 1.0f);
        EXPECT_GT(f.near_distance, 0.0);
        EXPECT_DOUBLE_EQ(f.far_distance / f.near_distance, max_far_near_ratio);
        EXPECT_GT(f.far_distance, distance + 1.0f);
    }
}

TEST(ViewFrustum, ASizelessOrUnusableModelGivesAUsableFrustum) {
    const ViewFrustum point = view_frustum(500, 600, 2.0f, 0.0f);
    EXPECT_LT(point.near_distance, 2.0);
    EXPECT_GT(point.far_distance, 2.0);
    // In turn: a point at the eye, an infinite distance, a radius that is not a number, and a
    // sphere wholly behind the eye, reaching only to -4. They get the same distances as no model.
    for (const ViewFrustum& f : {view_frustum(500, 600, 0.0f, 0.0f), view_frustum(500, 600, INFINITY, 1.0f),
                                 view_frustum(500, 600, 1.0f, NAN), view_frustum(500, 600, -5.0f, 1.0f)}) {
        EXPECT_EQ(f.near_distance, 1.0);
        EXPECT_EQ(f.far_distance, 100.0);
    }
}

}  // namespace
