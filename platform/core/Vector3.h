#pragma once
#include <cmath>

#include "platform/core/Vector2.h"

namespace Qor::Platform {

// A 3D point or direction in 32-bit floats: world positions and local scales. A plain value like
// Vector2: every operation is component-wise float arithmetic in the order written.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

    // The same x and y with z = 0, and back (z dropped).
    static constexpr Vector3 FromVector2(const Vector2& v) { return {v.x, v.y, 0.0f}; }
    constexpr Vector2 ToVector2() const { return {x, y}; }

    // All three components equal: a uniform scale.
    static constexpr Vector3 Uniform(float value) { return {value, value, value}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    constexpr Vector3& operator*=(float factor) {
        x *= factor;
        y *= factor;
        z *= factor;
        return *this;
    }
    constexpr Vector3& operator/=(float divisor) {
        x /= divisor;
        y /= divisor;
        z /= divisor;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 a, float factor) { return a *= factor; }
    friend constexpr Vector3 operator*(float factor, Vector3 a) { return a *= factor; }
    friend constexpr Vector3 operator/(Vector3 a, float divisor) { return a /= divisor; }

    // x*x + y*y + z*z, each product rounded to float, summed left to right.
    constexpr float LengthSquared() const {
        const float xx = x * x;
        const float yy = y * y;
        const float zz = z * z;
        return xx + yy + zz;
    }
    float Length() const { return std::sqrt(LengthSquared()); }

    // The same direction with length 1 (within float rounding). A vector whose length is zero,
    // underflows to zero, or is NaN gives the zero vector.
    Vector3 Normalized() const {
        const float length = Length();
        if (!(length > 0.0f)) return {};
        return {x / length, y / length, z / length};
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        const float xx = a.x * b.x;
        const float yy = a.y * b.y;
        const float zz = a.z * b.z;
        return xx + yy + zz;
    }

    // a*(1-t) + b*t per component. t is not clamped (overshooting easings need values past the
    // ends); t = 0 gives exactly a and t = 1 exactly b.
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        const float s = 1.0f - t;
        return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
    }
};

}  // namespace Qor::Platform
