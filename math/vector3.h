// Small single-precision vector types shared by the model and the painterly
// renderer.  Every result is rounded to 32-bit floats, operation by operation:
// stroke seeding depends on that rounding to place anchors reproducibly.
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_);
    Vector3 operator-(const Vector3& o) const;
    Vector3 operator+(const Vector3& o) const;
    // (y*y' + x*x') + z*z', in this order, in float.
    float dot(const Vector3& o) const;
    // sqrt of x*x + y*y + z*z; the sum and the root each rounded to float.
    float length() const;
    // Component-wise scaling by (a, b, c), stored into this vector; returns a copy.
    Vector3 scale(float a, float b, float c);
};

struct TexCoord2 {
    float u = 0.0f;
    float v = 0.0f;
};
