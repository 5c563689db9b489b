#pragma once
#include <cstdint>

#include "common/ColorPalettes/ApplyShadedColor.h"
#include "common/Selectables/SelectableAnimation.h"
#include "platform/engine/WeakRef.h"

namespace Qor::ColorPalettes {

struct ApplyShadedColorSelectableAnimationConfig
    : Selectables::Presentation::SelectableAnimationStateConfig {
    std::int32_t ShadeOffset = 0;
};

// Sets the target's ShadeOffset to the state's on every sample, whatever the curve's value (the
// target repaints when the offset changes).
class ApplyShadedColorSelectableAnimation final
    : public Selectables::Presentation::SelectableAnimation<
          ApplyShadedColorSelectableAnimationConfig> {
public:
    using Config = ApplyShadedColorSelectableAnimationConfig;
    Platform::Engine::WeakRef<ApplyShadedColor> target;

protected:
    void Sample(float t, const Config& config) override;
};

}  // namespace Qor::ColorPalettes
