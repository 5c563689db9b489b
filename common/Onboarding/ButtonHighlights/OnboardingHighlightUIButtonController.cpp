/*
 * Tracks the highlighted anchors and reuses their records through a pool, taking the last returned
 * one first.
 */
#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"

namespace Qor::Onboarding {

void OnboardingHighlightUIButtonController::AddHighlight(
    std::shared_ptr<const OnboardingHighlightUIButtonConfig> config) {
    Platform::NotNull(config, "config");
    SceneAnchor anchor = config->SceneAnchor;
    // Checked before the pool is touched, so a duplicate anchor does not cost a pooled record.
    if (activeHighlights.ContainsKey(anchor)) {
        activeHighlights.Add(anchor, nullptr);  // the dictionary's own duplicate-key error
    }
    std::shared_ptr<OnboardingHighlightUIButton> highlight;
    if (pool.empty()) {
        highlight = std::make_shared<OnboardingHighlightUIButton>();
    } else {
        highlight = std::move(pool.back());
        pool.pop_back();
    }
    // Filled before it enters the dictionary, so observers of the addition do not see the values
    // of an earlier use.
    highlight->Set(anchor, std::move(config));
    activeHighlights.Add(std::move(anchor), std::move(highlight));
}

void OnboardingHighlightUIButtonController::RemoveHighlight(const SceneAnchor& sceneAnchor) {
    // This local pointer keeps the record alive after its removal from the dictionary. It is
    // pooled only afterwards, so the pool holds no record that is still active.
    std::shared_ptr<OnboardingHighlightUIButton> highlight;
    if (!activeHighlights.TryGetValue(sceneAnchor, highlight)) {
        const Platform::Engine::Node* node = AnchorObject(sceneAnchor);
        throw Platform::ArgumentOutOfRangeException(
            "sceneAnchor", "The scene anchor is not currently highlighted. " +
                               (node ? node->Name() : std::string()));
    }
    activeHighlights.Remove(sceneAnchor);
    pool.push_back(std::move(highlight));
}

}  // namespace Qor::Onboarding
