#pragma once
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

// A pivot-sliding bar (see FillBar for the pivot rule) whose animation length depends on how far
// it moves, and which can hide itself when full.
//
// Each value: at 1 or more with hideIfFull, `visuals` is deactivated and nothing else happens;
// otherwise inactive visuals are activated, the value is mapped through mappingCurve when
// overrideMapping is set, and the pivot moves to the value's place over
// changeAnimationCurveByDelta(|target - current pivot x|) seconds with a quadratic ease-out (the
// flash graphics turning opaque and fading over twice that time), or at once for a duration that
// is not above 0. The first value after each enabling (the one the enabling delivers) is always
// set at once; every value after it animates.
class FillBarReactiveFloatProperty final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::RectTransform> fillBarTransform;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> flashGraphics;
    float emptyPivotX = 1.0f;
    float fullPivotX = 0.0f;
    Platform::Animation::AnimationCurve changeAnimationCurveByDelta =
        Platform::Animation::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.6f);
    bool hideIfFull = false;
    Platform::Engine::WeakRef<Platform::Engine::Node> visuals;
    bool overrideMapping = false;
    Platform::Animation::AnimationCurve mappingCurve =
        Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    bool IsAnimating() const { return animationSequence.IsActive(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnModelChanged(const float& model) override;

private:
    Platform::Tweens::TweenHandle animationSequence;
    bool setSinceEnabled = false;
};

}  // namespace Qor::UI
