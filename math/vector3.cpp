/*
 * Component-wise float arithmetic, in which set and scale change the vector itself.
 */
#include "math/vector3.h"

#include <cmath>

void Vector3::set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
}

Vector3 Vector3::operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }

Vector3 Vector3::operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }

float Vector3::dot(const Vector3& o) const {
    float yy = y * o.y;
    float xx = x * o.x;
    float zz = z * o.z;
    // The order shows in the result: products yy = 1e8, xx = -1e8 and zz = 1 give 1, but adding zz
    // to yy first would give 0.
    float sum = yy + xx;
    return sum + zz;
}

float Vector3::length() const {
    float sum = x * x + y * y + z * z;
    return std::sqrt(sum);
}

Vector3 Vector3::scale(float a, float b, float c) {
    x *= a;
    y *= b;
    z *= c;
    return *this;
}
