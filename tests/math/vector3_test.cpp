/*
 * Holds the vector arithmetic to exact float results, compared without tolerance, so a change in
 * the order of additions or in intermediate precision shows up.
 */
#include "math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Vector3, ArithmeticRoundsEveryResultToFloat) {
    Vector3 a(1.0f, 2.0f, 3.0f), b(0.5f, -1.0f, 4.0f);
    Vector3 d = a - b, s = a + b;
    EXPECT_EQ(d.x, 0.5f);
    EXPECT_EQ(d.y, 3.0f);
    EXPECT_EQ(d.z, -1.0f);
    EXPECT_EQ(s.z, 7.0f);
    EXPECT_EQ(a.dot(b), (2.0f * -1.0f + 1.0f * 0.5f) + 3.0f * 4.0f);
    EXPECT_EQ(Vector3(3, 4, 0).length(), 5.0f);
}

TEST(Vector3, DotAddsTheYAndXTermsFirstInFloat) {
    // Terms 1, 1 and -3e7: (1 + 1) - 3e7 keeps the 2, while either other
    // grouping loses a 1 against 3e7 (float spacing 2 there).
    Vector3 a(1.0f, 1.0f, -3e7f), b(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(a.dot(b), -29999998.0f);
}

TEST(Vector3, LengthRoundsTheSumBeforeTheRoot) {
    Vector3 v(0.1f, 0.2f, 0.3f);
    // Storing the sum in a float rounds it before the root; a root taken from a wider sum could
    // differ in the last bit.
    float sum = 0.1f * 0.1f + 0.2f * 0.2f + 0.3f * 0.3f;
    EXPECT_EQ(v.length(), std::sqrt(sum));
}

TEST(Vector3, ScaleStoresAndReturnsTheScaledVector) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    // The result is kept by value, so the later set() on v must leave it alone.
    Vector3 copy = v.scale(2.0f, 0.5f, -1.0f);
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, 1.0f);
    EXPECT_EQ(v.z, -3.0f);
    EXPECT_EQ(copy.z, -3.0f);
    v.set(7, 8, 9);
    EXPECT_EQ(v.y, 8.0f);
    EXPECT_EQ(copy.y, 1.0f);
}
