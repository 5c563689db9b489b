#pragma once
#include "common/Selectables/SelectableAnimation.h"
#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Selectables::Presentation {

struct OffsetSelectableAnimationConfig : SelectableAnimationStateConfig {
    Platform::Vector2 OffsetMin;
    Platform::Vector2 OffsetMax;
};

// Moves a rectangle's corner offsets from their anchors (OffsetMin, OffsetMax) from their values
// at the start of the transition to the state's, by the curve's value clamped to 0..1. A pressed
// button that sinks by its bevel is an offset animation of its face.
class OffsetSelectableAnimation final
    : public SelectableAnimation<OffsetSelectableAnimationConfig> {
public:
    using Config = OffsetSelectableAnimationConfig;
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target;

protected:
    void OnStartAnimation() override;
    void Sample(float t, const Config& config) override;

private:
    Platform::Vector2 startOffsetMin;
    Platform::Vector2 startOffsetMax;
};

}  // namespace Qor::Selectables::Presentation
