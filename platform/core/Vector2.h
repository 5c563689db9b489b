#pragma once
#include <cmath>

namespace Qor::Platform {

// A 2D point or direction in 32-bit floats. A plain value: every operation is component-wise
// float arithmetic in the order written, with no hidden precision, so results are the same
// wherever IEEE float arithmetic is.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr Vector2& operator*=(float factor) {
        x *= factor;
        y *= factor;
        return *this;
    }
    constexpr Vector2& operator/=(float divisor) {
        x /= divisor;
        y /= divisor;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 a, float factor) { return a *= factor; }
    friend constexpr Vector2 operator*(float factor, Vector2 a) { return a *= factor; }
    friend constexpr Vector2 operator/(Vector2 a, float divisor) { return a /= divisor; }

    // x*x + y*y, each product rounded to float before the sum.
    constexpr float LengthSquared() const {
        const float xx = x * x;
        const float yy = y * y;
        return xx + yy;
    }
    float Length() const { return std::sqrt(LengthSquared()); }

    // The same direction with length 1 (within float rounding). A vector whose length is zero,
    // or underflows to zero, or is NaN, gives the zero vector.
    Vector2 Normalized() const {
        const float length = Length();
        if (!(length > 0.0f)) return {};
        return {x / length, y / length};
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) {
        const float xx = a.x * b.x;
        const float yy = a.y * b.y;
        return xx + yy;
    }
};

}  // namespace Qor::Platform
