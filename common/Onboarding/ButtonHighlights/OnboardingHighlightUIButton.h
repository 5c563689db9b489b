#pragma once
#include <memory>
#include <utility>

#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonConfig.h"
#include "common/Onboarding/SceneAnchor.h"

namespace Qor::Onboarding {

// An active highlight: its anchor and its configuration. Records are pooled and keep their
// values until set again.
class OnboardingHighlightUIButton {
public:
    const Onboarding::SceneAnchor& SceneAnchor() const noexcept { return sceneAnchor; }
    const std::shared_ptr<const OnboardingHighlightUIButtonConfig>& Config() const noexcept {
        return config;
    }
    void Set(Onboarding::SceneAnchor anchor,
             std::shared_ptr<const OnboardingHighlightUIButtonConfig> value) {
        sceneAnchor = std::move(anchor);
        config = std::move(value);
    }

private:
    Onboarding::SceneAnchor sceneAnchor;
    std::shared_ptr<const OnboardingHighlightUIButtonConfig> config;
};

}  // namespace Qor::Onboarding
