#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::FeatureUnlockConditions {

// Whether a feature may be used yet, and what the player is told while it may not.
class IFeatureUnlockCondition : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFeatureUnlocked() = 0;
    virtual std::string GetLockedFeedbackText() const = 0;
};

}  // namespace Qor::FeatureUnlockConditions
