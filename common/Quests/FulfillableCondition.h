#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "common/Factories/IFactory.h"
#include "common/Quests/IFulfillableConditionConfig.h"
#include "common/Quests/QuestState.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Quests {

// What a quest counts towards: a progress that a concrete condition moves (through SetProgress)
// while it watches the game, and the amount to reach. Main thread only.
//
// Progress starts at the saved progress as saved (not capped). While the condition is disabled
// (the default) SetProgress stores nothing; otherwise it stores the smaller of the value and
// the required progress. IsFulfilled is Progress >= RequiredProgress, kept up to date on every
// change of either.
//
// OnStateChanged ends the running count; for Fulfillable it starts a new one (Initialize), for
// any other state it fills Progress to RequiredProgress. Reset sets Progress to 0, calls
// OnReset, ends the running count and starts a new one.
class FulfillableCondition : public Platform::Rx::IDisposable {
public:
    ~FulfillableCondition() override;
    FulfillableCondition(const FulfillableCondition&) = delete;
    FulfillableCondition& operator=(const FulfillableCondition&) = delete;

    const std::shared_ptr<const IFulfillableConditionConfig>& Config() const noexcept {
        return config;
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Progress() noexcept { return progress; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() noexcept { return isFulfilled; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& RequiredProgress() noexcept {
        return requiredProgress;
    }

    bool IsEnabled() const noexcept { return isEnabled; }
    // A changed value calls OnConditionEnabled or OnConditionDisabled; an unchanged one nothing.
    void SetIsEnabled(bool value);

    void OnStateChanged(QuestState state);
    void Reset();
    // Ends the running count.
    void Dispose() override;

protected:
    // ArgumentNullException "config" for a missing configuration.
    FulfillableCondition(std::shared_ptr<const IFulfillableConditionConfig> config,
                         BigDouble requiredProgress, BigDouble savedProgress);

    void SetRequiredProgress(BigDouble value);
    void SetProgress(BigDouble value);

    // Subscribes to what the condition counts, adding the handles to `disposables`.
    virtual void Initialize(Platform::Rx::CompositeDisposable& disposables) = 0;
    virtual void OnConditionEnabled() {}
    virtual void OnConditionDisabled() {}
    virtual void OnReset() {}

private:
    void UpdateIsFulfilled();

    std::shared_ptr<const IFulfillableConditionConfig> config;
    Platform::Rx::ReactiveProperty<BigDouble> progress;
    Platform::Rx::ReactiveProperty<bool> isFulfilled{false};
    Platform::Rx::ReactiveProperty<BigDouble> requiredProgress;
    bool isEnabled = false;
    Platform::Rx::CompositeDisposable disposables;
};

// Makes the condition a configuration describes, with its required progress and the given saved
// progress.
using IFulfillableConditionFactory =
    Factories::IFactory<std::shared_ptr<const IFulfillableConditionConfig>, BigDouble,
                        std::shared_ptr<FulfillableCondition>>;

}  // namespace Qor::Quests
