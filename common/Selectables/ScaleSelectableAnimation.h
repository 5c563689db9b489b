#pragma once
#include "common/Selectables/SelectableAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Selectables::Presentation {

struct ScaleSelectableAnimationConfig : SelectableAnimationStateConfig {
    float TargetScale = 1.0f;
};

// Scales a node uniformly: s = start + t x (TargetScale - start), with `start` the x of its local
// scale at the start of the transition and t the curve's value clamped to 0..1; the local scale
// becomes (s, s, s).
class ScaleSelectableAnimation final : public SelectableAnimation<ScaleSelectableAnimationConfig> {
public:
    using Config = ScaleSelectableAnimationConfig;
    Platform::Engine::WeakRef<Platform::Engine::Node> target;

protected:
    void OnStartAnimation() override;
    void Sample(float t, const Config& config) override;

private:
    float startScale = 1.0f;
};

}  // namespace Qor::Selectables::Presentation
