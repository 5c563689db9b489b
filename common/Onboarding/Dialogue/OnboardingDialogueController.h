#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Onboarding/Dialogue/IOnboardingDialogueController.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Onboarding {

// The dialogue's texts and how far the player has read them (see the interface).
class OnboardingDialogueController final : public IOnboardingDialogueController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<OptionalText>& CurrentDialogueText() override {
        return currentDialogueText;
    }
    void Add(const OnboardingDialogueConfig& config) override;
    void AdvanceStep() override;

    std::int32_t StepIndex() const noexcept { return stepIndex; }

private:
    Platform::Rx::ReactiveProperty<OptionalText> currentDialogueText;
    std::vector<std::string> texts;
    std::int32_t stepIndex = 0;
};

}  // namespace Qor::Onboarding
