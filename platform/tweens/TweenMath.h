#pragma once
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Qor::Platform::Tweens {

// The arithmetic a tweened value type needs. Lerp is exact at both ends (t = 0 gives a, t = 1
// gives b) and not clamped. Multiply is component-wise. Punch and shake strengths are given as a
// Vector3 and reduced to the value type by FromVector3 (x for a float, x and y for a Vector2,
// r g b from x y z and alpha 0 for a colour).
template <class T>
struct TweenMath;

template <>
struct TweenMath<float> {
    static float Lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
    static float Add(float a, float b) { return a + b; }
    static float Scale(float a, float factor) { return a * factor; }
    static float Multiply(float a, float b) { return a * b; }
    static float FromVector3(const Vector3& v) { return v.x; }
    template <class Random>
    static float RandomUnit(Random& random) {
        return random();
    }
};

template <>
struct TweenMath<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        const float s = 1.0f - t;
        return {a.x * s + b.x * t, a.y * s + b.y * t};
    }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
    static Vector2 Scale(const Vector2& a, float factor) { return a * factor; }
    static Vector2 Multiply(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 FromVector3(const Vector3& v) { return {v.x, v.y}; }
    template <class Random>
    static Vector2 RandomUnit(Random& random) {
        const float x = random();
        return {x, random()};
    }
};

template <>
struct TweenMath<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return Vector3::Lerp(a, b, t);
    }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static Vector3 Scale(const Vector3& a, float factor) { return a * factor; }
    static Vector3 Multiply(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 FromVector3(const Vector3& v) { return v; }
    template <class Random>
    static Vector3 RandomUnit(Random& random) {
        const float x = random();
        const float y = random();
        return {x, y, random()};
    }
};

template <>
struct TweenMath<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static Color Scale(const Color& a, float factor) {
        return {a.r * factor, a.g * factor, a.b * factor, a.a * factor};
    }
    static Color Multiply(const Color& a, const Color& b) {
        return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    }
    static Color FromVector3(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
    template <class Random>
    static Color RandomUnit(Random& random) {
        const float r = random();
        const float g = random();
        return {r, g, random(), 0.0f};
    }
};

}  // namespace Qor::Platform::Tweens
