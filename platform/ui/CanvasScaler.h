#pragma once
#include "platform/core/Vector2.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

enum class ScaleMode {
    // A fixed number of screen pixels per canvas unit (`ScaleFactor`).
    ConstantPixelSize,
    // The canvas keeps the reference resolution's proportions: the factor is
    // 2^lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), MatchWidthOrHeight),
    // so 0 matches the width, 1 the height and values between blend them.
    ScaleWithScreenSize,
};

// Sets the scale factor of the root canvas on the same node. A factor that would not be a
// finite number above 0 (an empty screen, a zero reference) is 1.
class CanvasScaler final : public UIComponent {
public:
    ScaleMode GetScaleMode() const noexcept { return mode; }
    void SetScaleMode(ScaleMode value) noexcept { mode = value; }
    float ScaleFactor() const noexcept { return scaleFactor; }
    void SetScaleFactor(float value) noexcept { scaleFactor = value; }
    Vector2 ReferenceResolution() const noexcept { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) noexcept { referenceResolution = value; }
    // Clamped to 0..1 when used.
    float MatchWidthOrHeight() const noexcept { return match; }
    void SetMatchWidthOrHeight(float value) noexcept { match = value; }

    // The factor for a screen of `screen` pixels.
    float FactorFor(Vector2 screen) const;

private:
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{540.0f, 960.0f};
    float match = 0.0f;
};

}  // namespace Qor::Platform::UI
