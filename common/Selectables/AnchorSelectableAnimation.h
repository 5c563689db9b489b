#pragma once
#include "common/Selectables/SelectableAnimation.h"
#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Selectables::Presentation {

struct AnchorSelectableAnimationConfig : SelectableAnimationStateConfig {
    Platform::Vector2 AnchorMin{0.0f, 0.0f};
    Platform::Vector2 AnchorMax{1.0f, 1.0f};
};

// Moves a rectangle's anchors: each from its value at the start of the transition to the
// state's, linearly by the curve's value clamped to 0..1.
class AnchorSelectableAnimation final
    : public SelectableAnimation<AnchorSelectableAnimationConfig> {
public:
    using Config = AnchorSelectableAnimationConfig;
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target;

protected:
    void OnStartAnimation() override;
    void Sample(float t, const Config& config) override;

private:
    Platform::Vector2 startAnchorMin;
    Platform::Vector2 startAnchorMax;
};

}  // namespace Qor::Selectables::Presentation
