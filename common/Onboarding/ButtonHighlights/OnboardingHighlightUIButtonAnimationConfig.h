#pragma once
#include "platform/core/Color.h"

namespace Qor::Onboarding {

// How a button highlight looks and behaves, as designers fill it in.
struct OnboardingHighlightUIButtonAnimationConfig {
    // While a highlight with this configuration is shown, input outside the highlighted buttons
    // is blocked.
    bool BlockOtherInput = false;
    // While shown, a dark overlay covers the screen and the highlighted button is lifted above it.
    bool HasDarkBackgroundOverlay = false;
    // One pulse (scale up and fade out), the pause after it and the scale it starts at.
    float ScaleUpDurationSeconds = 1.0f;
    float TimeInBetweenCyclesSeconds = 0.3f;
    float StartScale = 0.6f;
    // The corner radius of the frame, kept for its graphic.
    float HighlightCornerRadius = 20.0f;
    Platform::Color FillColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color OutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color ShineColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Qor::Onboarding
