#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/Quests/FulfillableCondition.h"
#include "common/Quests/IQuestController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Quests {

// A quest over a condition: Fulfillable while the condition counts, Collectible once it is
// fulfilled, Collected once the player took the reward (OnCollect). Main thread only.
//
// Initialize passes every state, the current one at once, to the condition (which counts only
// while Fulfillable and otherwise shows its progress as full), takes the condition into its own
// disposal, and, when Fulfillable, watches IsFulfilled: its first true value (at once when the
// saved progress already reaches the requirement) makes the quest Collectible. Each new watch
// ends the one before it, so a quest reset while Fulfillable becomes Collectible once.
//
// Collect: Collectible -> Collected, then OnCollect; in any other state InvalidOperationException
// "Quest is not fulfillable" and nothing changes. Reset: back to Fulfillable, the condition
// restarts from 0, and the watch starts again. A state outside the three members is an
// ArgumentOutOfRangeException "state" when the quest handles it.
class QuestController : public virtual IQuestController,
                        public IInitializable,
                        public Platform::Rx::IDisposable {
public:
    ~QuestController() override;
    QuestController(const QuestController&) = delete;
    QuestController& operator=(const QuestController&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<QuestState>& State() override { return state; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Progress() override {
        return Condition->Progress();
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& RequiredProgress() override {
        return Condition->RequiredProgress();
    }
    bool IsEnabled() const override { return Condition->IsEnabled(); }
    void SetIsEnabled(bool value) override { Condition->SetIsEnabled(value); }
    std::string GetFulfillableConditionDescription() const override;
    void Collect() override;
    void Reset() override;
    void Initialize() override;
    void Dispose() override;

    // Does nothing.
    void DebugSetFulfilled() {}

protected:
    // ArgumentNullException "condition" for a missing condition.
    QuestController(QuestState savedState, std::shared_ptr<FulfillableCondition> condition);

    virtual void InitializeInternal() {}
    // Grants the quest's reward.
    virtual void OnCollect() = 0;

    void SetStateInternal(QuestState newState);

    const std::shared_ptr<FulfillableCondition> Condition;

private:
    void HandleState(QuestState value);
    void WatchFulfilment();
    void OnFulfilled();

    Platform::Rx::ReactiveProperty<QuestState> state;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::Disposable isFulfilledDisposable;
    // Counts the watches started, so that a watch ended while it is being started (the condition
    // was fulfilled at once) is recognised.
    std::uint64_t watchCount = 0;
};

}  // namespace Qor::Quests
