#pragma once
#include "platform/camera/ScreenSize.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/CanvasScaler.h"

namespace Qor::Utilities {

// Lets a canvas laid out for a 9:16 portrait screen fit other screens: when enabled it sets the
// canvas scaler's width-or-height match to 1 (match the height) on a screen wider than
// ReferenceAspectRatio (width over height), and to 0 (match the width) otherwise, a ratio of
// exactly 0.5625 included. The screen is the world services' (WorldServices::ScreenSize); a
// screen without a height, or an engine without world services, counts as not wider.
class CanvasScalingController final : public Platform::Engine::Component {
public:
    static constexpr float ReferenceAspectRatio = 0.5625f;

    // --- stored data, set while the scene is built ---
    Platform::Engine::WeakRef<Platform::UI::CanvasScaler> canvasScaler;

    // The match for a screen of this size.
    static float GetMatchWidthOrHeight(Platform::Camera::ScreenSize screen);
    // The match for the current screen of this component's engine.
    float GetMatchWidthOrHeight() const;

    // The editor's reset: the canvas scaler on its own node.
    void ResetInEditor();

protected:
    void OnEnable() override;
};

}  // namespace Qor::Utilities
