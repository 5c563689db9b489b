#pragma once
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/Object.h"
#include "common/Quests/QuestState.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Quests {

// A task the player fulfils by playing and then collects by hand, which grants its reward.
class IQuestController : public virtual Object {
public:
    virtual const std::string& Id() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<QuestState>& State() = 0;
    // The condition's progress and required amount.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Progress() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& RequiredProgress() = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetIsEnabled(bool value) = 0;
    // The condition's description with the required amount in place of argument 0.
    virtual std::string GetFulfillableConditionDescription() const = 0;
    // InvalidOperationException "Quest is not fulfillable" unless the quest is Collectible.
    virtual void Collect() = 0;
    // Back to Fulfillable with progress 0.
    virtual void Reset() = 0;

protected:
    IQuestController() = default;
};

}  // namespace Qor::Quests
