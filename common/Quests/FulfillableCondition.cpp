/*
 * Holds a progress against a required amount and derives a fulfilled flag from the two. Each
 * method that sets either value recomputes the flag afterwards, so the flag follows the value by
 * one step. The subscriptions behind a running count live in one container, which is cleared
 * before Initialize fills it again.
 */
#include "common/Quests/FulfillableCondition.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Quests {

FulfillableCondition::FulfillableCondition(
    std::shared_ptr<const IFulfillableConditionConfig> config, BigDouble requiredProgress,
    BigDouble savedProgress)
    : config(Platform::NotNull(std::move(config), "config")),
      progress(std::move(savedProgress)),
      requiredProgress(std::move(requiredProgress)) {
    UpdateIsFulfilled();
}

FulfillableCondition::~FulfillableCondition() = default;

void FulfillableCondition::SetIsEnabled(bool value) {
    if (value == isEnabled) return;
    isEnabled = value;
    if (value)
        OnConditionEnabled();
    else
        OnConditionDisabled();
}

void FulfillableCondition::SetRequiredProgress(BigDouble value) {
    requiredProgress.Set(std::move(value));
    UpdateIsFulfilled();
}

void FulfillableCondition::SetProgress(BigDouble value) {
    if (!isEnabled) return;
    const BigDouble& required = requiredProgress.Value();
    // With 10 required, 7 is stored as 7 and 12 as 10.
    progress.Set(value < required ? std::move(value) : required);
    UpdateIsFulfilled();
}

void FulfillableCondition::OnStateChanged(QuestState state) {
    disposables.Clear();
    if (state == QuestState::Fulfillable) {
        Initialize(disposables);
    } else {
        // Written directly, because SetProgress would drop the value while the condition is
        // disabled.
        progress.Set(requiredProgress.Value());
        UpdateIsFulfilled();
    }
}

void FulfillableCondition::Reset() {
    progress.Set(BigDouble::Zero);
    UpdateIsFulfilled();
    OnReset();
    // A quest's change to Fulfillable may have started a count just before this call; without
    // clearing it, Initialize would subscribe a second time.
    disposables.Clear();
    Initialize(disposables);
}

void FulfillableCondition::Dispose() { disposables.Clear(); }

void FulfillableCondition::UpdateIsFulfilled() {
    isFulfilled.Set(progress.Value() >= requiredProgress.Value());
}

}  // namespace Qor::Quests
