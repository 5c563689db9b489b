#pragma once
#include <optional>
#include <string>

#include "common/Initalizables/Object.h"
#include "common/Onboarding/Dialogue/OnboardingDialogueConfig.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Onboarding {

// The dialogue being shown.
//   CurrentDialogueText  missing until the first Add; the empty text once the texts are used up
//                        (the dialogue is closed). Reports changes only.
//   Add                  starts over at the configuration's first text; a configuration without
//                        texts is an IndexOutOfRangeException and changes nothing.
//   AdvanceStep          moves to the next text, or to the empty text past the last one.
class IOnboardingDialogueController : public virtual Object {
public:
    using OptionalText = std::optional<std::string>;

    virtual Platform::Rx::IReadOnlyReactiveProperty<OptionalText>& CurrentDialogueText() = 0;
    virtual void Add(const OnboardingDialogueConfig& config) = 0;
    virtual void AdvanceStep() = 0;

protected:
    IOnboardingDialogueController() = default;
};

}  // namespace Qor::Onboarding
