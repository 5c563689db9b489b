#pragma once
#include <cstdint>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace Qor::UI {

// An amount out of maxAmount on a slider, with "amount/max" text ("MAX" with overrideTextToMax).
// Each value colours the fill graphics (filledColor at maxAmount or more, else fillingColor) and
// then, with animateDuration above 0, finishes the running animation and animates from the
// previous value to the new one over animateDuration (quadratic ease-out), text and slider
// following every step; without it they are set at once. The text shows the floor of the amount
// and maxAmount as whole numbers; the slider the amount / maxAmount (an empty bar, 0, for a
// maxAmount of 0 or a NaN amount). Destroying the bar finishes its animation.
class SliderFillBar final : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::Slider> slider;
    Platform::Engine::WeakRef<TextView> textView;
    Platform::Color fillingColor = Platform::Color::White;
    Platform::Color filledColor = Platform::Color::White;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> fillGraphics;
    float animateDuration = 0.0f;
    std::int32_t maxAmount = 1;
    bool overrideTextToMax = false;

    // The slider's value for an amount.
    float SliderValueOf(float amount) const;
    bool IsAnimating() const { return tween.IsActive(); }

protected:
    void OnDestroy() override;
    void OnModelChanged(const float& model) override;

private:
    void Animate(float newAmount, float delayInSeconds);
    void ColorFill(float amount);
    void WriteTextAndSlider(float amount);

    float oldAmount = 0.0f;
    Platform::Tweens::TweenHandle tween;
};

}  // namespace Qor::UI
