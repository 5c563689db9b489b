#pragma once
#include <memory>
#include <vector>

#include "common/Onboarding/ButtonHighlights/IOnboardingHighlightUIButtonController.h"
#include "platform/rx/ReactiveDictionary.h"

namespace Qor::Onboarding {

// The highlights and their pool (see the interface). Main thread only.
class OnboardingHighlightUIButtonController final : public IOnboardingHighlightUIButtonController {
public:
    HighlightDictionary& ActiveHighlights() override { return activeHighlights; }
    // ArgumentNullException "config" for a missing configuration.
    void AddHighlight(std::shared_ptr<const OnboardingHighlightUIButtonConfig> config) override;
    void RemoveHighlight(const SceneAnchor& sceneAnchor) override;

    std::size_t PooledCount() const noexcept { return pool.size(); }

private:
    Platform::Rx::ReactiveDictionary<SceneAnchor, std::shared_ptr<OnboardingHighlightUIButton>>
        activeHighlights;
    std::vector<std::shared_ptr<OnboardingHighlightUIButton>> pool;
};

}  // namespace Qor::Onboarding
