#pragma once
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

// A bar that widens a mask rectangle: each value v tweens the target's width (height kept) to
//   widthRange.x + clamp(v, 0, 1) x (widthRange.y - widthRange.x)   (NaN as 0)
// over durationByDelta(relative change) seconds with a cubic ease-out, the relative change being
// |current width - target width| / (widthRange.y - widthRange.x). An empty width range (x = y) is
// a bar that stays at that width: its relative change counts as 0, so no NaN reaches the tween.
// The running animation stops first; without world services the width is set at once.
class MaskFillBar final : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target;
    Platform::Vector2 widthRange{0.0f, 100.0f};  // x the width at fill 0, y at fill 1
    Platform::Animation::AnimationCurve durationByDelta =
        Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.75f);

    float WidthOf(float v) const;
    bool IsAnimating() const { return sequence.IsActive(); }

protected:
    void OnDestroy() override;
    void OnModelChanged(const float& model) override;

private:
    Platform::Tweens::TweenHandle sequence;
};

}  // namespace Qor::UI
