#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButton.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::Onboarding {

// The button highlights on screen, at most one per anchor.
//   AddHighlight    takes a pooled record (a new one when the pool is empty), sets it to the
//                   configuration's anchor holder and the configuration, and adds it under that
//                   anchor; an anchor already highlighted is the dictionary's ArgumentException
//                   "An item with the same key has already been added." and changes nothing.
//   RemoveHighlight removes the anchor's record and pools it; an anchor without one is an
//                   ArgumentOutOfRangeException ("sceneAnchor") "The scene anchor is not
//                   currently highlighted. " followed by the name of the anchor's object (nothing
//                   when it holds none).
class IOnboardingHighlightUIButtonController : public virtual Object {
public:
    using HighlightDictionary =
        Platform::Rx::IReadOnlyReactiveDictionary<SceneAnchor,
                                                  std::shared_ptr<OnboardingHighlightUIButton>>;

    virtual HighlightDictionary& ActiveHighlights() = 0;
    virtual void AddHighlight(std::shared_ptr<const OnboardingHighlightUIButtonConfig> config) = 0;
    virtual void RemoveHighlight(const SceneAnchor& sceneAnchor) = 0;

protected:
    IOnboardingHighlightUIButtonController() = default;
};

}  // namespace Qor::Onboarding
