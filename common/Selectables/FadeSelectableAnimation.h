#pragma once
#include <vector>

#include "common/Selectables/SelectableAnimation.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Graphic.h"

namespace Qor::Selectables::Presentation {

struct FadeSelectableAnimationConfig : SelectableAnimationStateConfig {
    float TargetAlpha = 1.0f;
};

// Moves graphics' alphas from their values at the start of the transition to the state's
// TargetAlpha, by the curve's value clamped to 0..1; red, green and blue stay as they are.
class FadeSelectableAnimation final : public SelectableAnimation<FadeSelectableAnimationConfig> {
public:
    using Config = FadeSelectableAnimationConfig;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> graphics;

protected:
    void OnStartAnimation() override;
    void Sample(float t, const Config& config) override;

private:
    std::vector<float> startAlphas;
};

}  // namespace Qor::Selectables::Presentation
