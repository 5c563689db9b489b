/*
 * Steps through a copied list of texts, publishing the current one and an empty text after the
 * last.
 */
#include "common/Onboarding/Dialogue/OnboardingDialogueController.h"

#include "platform/core/Exceptions.h"

namespace Qor::Onboarding {

void OnboardingDialogueController::Add(const OnboardingDialogueConfig& config) {
    if (config.Texts.empty())
        throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    stepIndex = 0;
    texts = config.Texts;
    currentDialogueText.Set(texts.front());
}

void OnboardingDialogueController::AdvanceStep() {
    // The index stops at the text count: with two texts it goes 0, 1, 2 and then stays at 2.
    if (stepIndex < static_cast<std::int32_t>(texts.size())) ++stepIndex;
    currentDialogueText.Set(stepIndex < static_cast<std::int32_t>(texts.size())
                                ? texts[static_cast<std::size_t>(stepIndex)]
                                : std::string());
}

}  // namespace Qor::Onboarding
