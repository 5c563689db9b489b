/*
 * Moves a quest through its states in response to its condition's fulfilled flag and the player's
 * collect call. A state change takes two routes: the subscription made in Initialize passes it to
 * the condition, and HandleState starts a watch when the quest is Fulfillable. Initialize
 * subscribes first, so the condition knows the state before the watch begins.
 */
#include "common/Quests/QuestController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Quests {

QuestController::QuestController(QuestState savedState,
                                 std::shared_ptr<FulfillableCondition> condition)
    : Condition(Platform::NotNull(std::move(condition), "condition")), state(savedState) {}

QuestController::~QuestController() { isFulfilledDisposable.Dispose(); }

std::string QuestController::GetFulfillableConditionDescription() const {
    return Platform::Format(Condition->Config()->Description(),
                            Condition->RequiredProgress().Value().ToString());
}

void QuestController::Initialize() {
    disposables.Add(
        state.Subscribe([this](QuestState value) { Condition->OnStateChanged(value); }));
    disposables.Add(
        Platform::Rx::Disposable::Create([condition = Condition] { condition->Dispose(); }));
    HandleState(state.Value());
    InitializeInternal();
}

void QuestController::HandleState(QuestState value) {
    switch (value) {
        case QuestState::Fulfillable:
            WatchFulfilment();
            return;
        case QuestState::Collectible:
        case QuestState::Collected:
            return;
    }
    throw Platform::ArgumentOutOfRangeException("state");
}

void QuestController::WatchFulfilment() {
    isFulfilledDisposable.Dispose();
    // Subscribe may deliver true before it returns. From a count of 0 this watch is 1; OnFulfilled
    // then raises the count to 2 while the handle is still local, so the comparison below fails
    // and the handle is disposed instead of stored.
    const std::uint64_t watch = ++watchCount;
    auto subscription = Condition->IsFulfilled().Subscribe([this, watch](bool fulfilled) {
        if (fulfilled && watch == watchCount) OnFulfilled();
    });
    if (watch == watchCount)
        isFulfilledDisposable = std::move(subscription);
    else
        subscription.Dispose();  // fulfilled at once: the watch is over already
}

void QuestController::OnFulfilled() {
    ++watchCount;
    isFulfilledDisposable.Dispose();
    state.Set(QuestState::Collectible);
    HandleState(QuestState::Collectible);
}

void QuestController::Collect() {
    if (state.Value() != QuestState::Collectible)
        throw Platform::InvalidOperationException("Quest is not fulfillable");
    state.Set(QuestState::Collected);
    // The state is already Collected here, so a Collect call made from within OnCollect throws
    // instead of granting the reward again.
    OnCollect();
    HandleState(QuestState::Collected);
}

void QuestController::Reset() {
    state.Set(QuestState::Fulfillable);
    // Progress must return to 0 before the new watch starts, or a flag still true from the last
    // round would make the quest Collectible at once.
    Condition->Reset();
    HandleState(QuestState::Fulfillable);
}

void QuestController::SetStateInternal(QuestState newState) {
    if (newState == state.Value()) return;
    state.Set(newState);
    HandleState(newState);
}

void QuestController::Dispose() {
    disposables.Clear();
    ++watchCount;
    isFulfilledDisposable.Dispose();
}

}  // namespace Qor::Quests
