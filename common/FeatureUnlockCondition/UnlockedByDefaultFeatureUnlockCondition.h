#pragma once
#include <string>

#include "common/FeatureUnlockCondition/IFeatureUnlockCondition.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::FeatureUnlockConditions {

// The condition of a feature that is open from the start: unlocked from construction on, never
// locked again, with no locked text. Each feature gets an instance of its own.
class UnlockedByDefaultFeatureUnlockCondition final : public IFeatureUnlockCondition {
public:
    UnlockedByDefaultFeatureUnlockCondition();
    ~UnlockedByDefaultFeatureUnlockCondition() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFeatureUnlocked() override {
        return isFeatureUnlocked;
    }
    std::string GetLockedFeedbackText() const override { return {}; }

private:
    Platform::Rx::ReactiveProperty<bool> isFeatureUnlocked{true};
};

}  // namespace Qor::FeatureUnlockConditions
