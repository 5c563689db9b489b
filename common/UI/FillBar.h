#pragma once
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

// A bar whose fill rectangle slides by its pivot: the fill's pivot x is
//   emptyPivotX + clamp(v, 0, 1) x (fullPivotX - emptyPivotX)   (NaN as 0; pivot y unchanged)
// for a model value v (under a mask, pivot 1 leaves the fill out of sight and 0 shows it whole).
//
// Values that arrive in the frame the bar is enabled (the current one at once) are set at once;
// from the end of that frame on, each value animates: the running animation stops and the pivot
// tweens to the new place over changeAnimationDuration with a quadratic ease-out while every
// flash graphic turns opaque and fades out over the same time. Disabling delivers 0 (the bar
// animates towards empty). The tweens run on the world services' tween runner (without one, the
// pivot is set at once); destroying the bar stops them.
class FillBar final : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::RectTransform> fillBarTransform;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> flashGraphics;
    float emptyPivotX = 1.0f;
    float fullPivotX = 0.0f;
    float changeAnimationDuration = 0.4f;
    float fillValue = 0.0f;

    // The pivot x of value `v`.
    float PivotOf(float v) const;
    bool IsFirstFrameSinceEnabled() const noexcept { return isFirstFrameSinceEnabled; }
    bool IsAnimating() const { return animationSequence.IsActive(); }

    // The editor's validation outside play: the pivot of fillValue at once.
    void ValidateInEditor();

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnModelChanged(const float& model) override;

private:
    Platform::Tasks::Task<void> EndOfFirstFrame(Platform::Tasks::CancellationToken token);
    void SetPivotX(float x);

    Platform::Tweens::TweenHandle animationSequence;
    bool isFirstFrameSinceEnabled = true;
};

}  // namespace Qor::UI
