#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Vector2.h"

namespace Qor::Platform {

// A 2D affine map in 32-bit floats: p' = (a * x + c * y + tx, b * x + d * y + ty). The columns
// (a, b) and (c, d) are where the unit x and y axes go; (tx, ty) is where the origin goes.
//
// Composition reads like function application: (m * n).Apply(p) == m.Apply(n.Apply(p)), so a
// parent's map times a child's local placement is the child's map.
// Rotations by whole multiples of 90 degrees are exact (their sines and cosines are 0 and +-1,
// not float approximations of them), so unrotated and quarter-turned transforms stay axis-aligned.
struct Affine2D {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    friend constexpr bool operator==(const Affine2D&, const Affine2D&) = default;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 offset) {
        return {1.0f, 0.0f, 0.0f, 1.0f, offset.x, offset.y};
    }
    static constexpr Affine2D Scale(Vector2 factors) {
        return {factors.x, 0.0f, 0.0f, factors.y, 0.0f, 0.0f};
    }
    // Counter-clockwise by `degrees` in a space whose y axis points up.
    static Affine2D Rotation(float degrees) {
        const auto [cosine, sine] = CosSin(degrees);
        return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
    }
    // Translation * Rotation * Scale: how a node maps its own space into its parent's.
    static Affine2D TranslateRotateScale(Vector2 offset, float degrees, Vector2 factors) {
        const auto [cosine, sine] = CosSin(degrees);
        return {cosine * factors.x, sine * factors.x, -sine * factors.y,
                cosine * factors.y, offset.x,         offset.y};
    }

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // A direction or size: the linear part only, no translation.
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }

    friend constexpr Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }

    constexpr float Determinant() const { return a * d - b * c; }
    // The map turns a counter-clockwise outline into a clockwise one (one axis is mirrored).
    constexpr bool IsMirrored() const { return Determinant() < 0.0f; }
    // Axes map onto axes (x onto x and y onto y, or, turned a quarter, x onto y and y onto x;
    // each possibly mirrored): rectangles stay rectangles.
    constexpr bool IsAxisAligned() const {
        return (b == 0.0f && c == 0.0f) || (a == 0.0f && d == 0.0f);
    }
    // How long the unit x and y axes come out. AxisLengthY is the vertical scale: how long a unit
    // of local height comes out, whatever the turn.
    float AxisLengthX() const { return std::sqrt(a * a + b * b); }
    float AxisLengthY() const { return std::sqrt(c * c + d * d); }
    float MaxAxisLength() const { return std::max(AxisLengthX(), AxisLengthY()); }
    // The scale of lengths that do not depend on direction (line widths, font sizes): the square
    // root of the area scale.
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }
    // A circle stays a circle: the axes come out perpendicular and equally long.
    bool IsConformal() const {
        const float dot = a * c + b * d;
        const float lx = a * a + b * b;
        const float ly = c * c + d * d;
        const float tolerance = 1e-6f * std::max(lx, ly);
        return std::fabs(dot) <= tolerance && std::fabs(lx - ly) <= tolerance;
    }

    // The map back, or none when an axis is collapsed (determinant 0 or not finite).
    std::optional<Affine2D> Inverse() const {
        const float det = Determinant();
        if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
        const float ia = d / det;
        const float ib = -b / det;
        const float ic = -c / det;
        const float id = a / det;
        return Affine2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    struct Trig {
        float cosine;
        float sine;
    };
    // Cosine and sine of an angle in degrees, exact at whole multiples of 90.
    static Trig CosSin(float degrees) {
        if (!std::isfinite(degrees)) return {std::nanf(""), std::nanf("")};
        double turn = std::fmod(static_cast<double>(degrees), 360.0);
        if (turn < 0.0) turn += 360.0;
        if (turn == 0.0) return {1.0f, 0.0f};
        if (turn == 90.0) return {0.0f, 1.0f};
        if (turn == 180.0) return {-1.0f, 0.0f};
        if (turn == 270.0) return {0.0f, -1.0f};
        const double radians = turn * (3.14159265358979323846 / 180.0);
        return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
    }
};

}  // namespace Qor::Platform
