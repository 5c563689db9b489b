#pragma once

namespace Qor::Platform {

// An RGBA colour in 32-bit floats, each channel nominally in 0..1 (not clamped: blending and
// overshooting easings may leave the range for a while; the renderer clamps when it draws).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // x*(1-t) + y*t per channel, alpha included. t is not clamped; t = 0 gives exactly `from`
    // and t = 1 exactly `to`.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        const float s = 1.0f - t;
        return {from.r * s + to.r * t, from.g * s + to.g * t, from.b * s + to.b * t,
                from.a * s + to.a * t};
    }

    // Opaque 8-bit channels (0..255), as colours are written in scene data.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
    }

    static const Color White;
    static const Color Black;
    static const Color Clear;  // transparent black
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Gray;  // 0.5 on each colour channel
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace Qor::Platform
