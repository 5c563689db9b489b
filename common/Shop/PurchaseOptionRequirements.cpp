/*
 * Holds the conditions a purchase option must meet, each published as an observable true or false
 * flag. One takes its flag from outside, one joins several others, and the rest drop to false when
 * the option is used: for good, until the next day, or for a number of minutes. The last two share
 * a pattern: Initialize and OnPurchaseOptionUsed both go through Evaluate, which either raises the
 * flag or starts a cancellable wait that raises it later. Their flag starts false, so Initialize
 * has to run before the option can first count as fulfilled.
 */
#include <utility>

#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CompositePurchaseOptionRequirement.h"
#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/OnlyOncePurchaseOptionRequirement.h"
#include "common/Shop/TimedPurchaseOptionRequirement.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TimeSpan.h"
#include "platform/tasks/Waits.h"

namespace Qor::Shop {

using Platform::DateTimeOffset;
using Platform::Rx::ReactiveProperty;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// Sets the flag true when the wait ends; a cancelled wait ends quietly. The flag is shared so
// that the wait never reaches into its requirement.
Task<void> FulfilAfter(Task<void> wait, std::shared_ptr<ReactiveProperty<bool>> flag) {
    // The outcome is read once the wait has ended, so a failed wait, like a cancelled one, leaves
    // the flag as it was.
    co_await wait.Completion();
    if (wait.IsCompletedSuccessfully()) flag->Set(true);
}

}  // namespace

BoolPurchaseOptionRequirement::BoolPurchaseOptionRequirement(
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isFulfilled)
    : isFulfilled(std::move(isFulfilled)) {
    // The member is tested, not the parameter of the same name, which is null after the move.
    if (!this->isFulfilled) throw Platform::ArgumentNullException("isFulfilled");
}

CompositePurchaseOptionRequirement::CompositePurchaseOptionRequirement(
    std::vector<std::shared_ptr<IPurchaseOptionRequirement>> requirements)
    : requirements(std::move(requirements)) {
    for (const auto& requirement : this->requirements)
        if (!requirement) throw Platform::ArgumentNullException("requirements");
    // Runs before any subscription exists, so that an empty list, which gets no callback, still
    // counts as fulfilled.
    Update();
    for (const auto& requirement : this->requirements)
        subscriptions.push_back(
            requirement->IsFulfilled().Subscribe([this](const bool&) { Update(); }));
}

// The callbacks capture this, and the shared requirements may outlive this object, so the
// subscriptions must end here.
CompositePurchaseOptionRequirement::~CompositePurchaseOptionRequirement() {
    for (auto& subscription : subscriptions) subscription.Dispose();
}

// Recomputes from every requirement instead of the value that arrived: with flags true, true,
// false the result stays false until the third one turns true.
void CompositePurchaseOptionRequirement::Update() {
    bool all = true;
    for (const auto& requirement : requirements)
        if (!requirement->IsFulfilled().Value()) all = false;
    isFulfilled.Set(all);
}

void CompositePurchaseOptionRequirement::OnPurchaseOptionUsed() {
    for (const auto& requirement : requirements) requirement->OnPurchaseOptionUsed();
}

OnlyOncePurchaseOptionRequirement::OnlyOncePurchaseOptionRequirement(bool hasBeenBought)
    : OnlyOncePurchaseOptionRequirement(std::make_shared<ReactiveProperty<bool>>(hasBeenBought)) {}

OnlyOncePurchaseOptionRequirement::OnlyOncePurchaseOptionRequirement(
    std::shared_ptr<ReactiveProperty<bool>> hasBeenBought)
    : hasBeenBought(std::move(hasBeenBought)) {
    if (!this->hasBeenBought) throw Platform::ArgumentNullException("hasBeenBought");
    // The flag is the inverse of the stored one: bought already means never fulfilled, not yet
    // bought means fulfilled from the start.
    isFulfilled.Set(!this->hasBeenBought->Value());
}

void OnlyOncePurchaseOptionRequirement::OnPurchaseOptionUsed() {
    hasBeenBought->Set(true);
    isFulfilled.Set(false);
}

DailyPurchaseOptionRequirement::DailyPurchaseOptionRequirement(
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    DateTimeOffset lastPurchasedTimestamp)
    : isFulfilled(std::make_shared<ReactiveProperty<bool>>(false)),
      timeProvider(std::move(timeProvider)),
      lastPurchasedTimestamp(DateTimeOffset::MinValue) {
    if (!this->timeProvider) throw Platform::ArgumentNullException("timeProvider");
    this->lastPurchasedTimestamp.Set(lastPurchasedTimestamp);
}

DailyPurchaseOptionRequirement::~DailyPurchaseOptionRequirement() { Dispose(); }

void DailyPurchaseOptionRequirement::Initialize() { Evaluate(); }

void DailyPurchaseOptionRequirement::OnPurchaseOptionUsed() {
    lastPurchasedTimestamp.Set(timeProvider->GetNow());
    Evaluate();
}

// Lowers the flag and cancels the earlier wait first, so that an old wait cannot raise the flag
// during a new one. A last purchase on an earlier day fulfils at once; one made today, say at
// 23:50, waits for the next day.
void DailyPurchaseOptionRequirement::Evaluate() {
    isFulfilled->Set(false);
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    if (!timeProvider->IsToday(lastPurchasedTimestamp.Value())) {
        isFulfilled->Set(true);
        return;
    }
    cancellationTokenSource.emplace();
    Task<void> wait = timeProvider->WaitUntilNextDay(cancellationTokenSource->Token());
    (void)FulfilAfter(std::move(wait), isFulfilled);
}

// Ends a pending wait but leaves the flag and the timestamp alone, so a later Initialize can
// evaluate again from the same purchase time.
void DailyPurchaseOptionRequirement::Dispose() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
}

TimedPurchaseOptionRequirement::TimedPurchaseOptionRequirement(
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider, float timeUntilAvailableMinutes,
    DateTimeOffset nextAvailableTimestamp)
    : isFulfilled(std::make_shared<ReactiveProperty<bool>>(false)),
      timeProvider(std::move(timeProvider)),
      nextAvailableTimestamp(DateTimeOffset::MinValue),
      timeUntilAvailableMinutes(timeUntilAvailableMinutes) {
    if (!this->timeProvider) throw Platform::ArgumentNullException("timeProvider");
    this->nextAvailableTimestamp.Set(nextAvailableTimestamp);
}

TimedPurchaseOptionRequirement::~TimedPurchaseOptionRequirement() { Dispose(); }

void TimedPurchaseOptionRequirement::Initialize() { Evaluate(); }

// With 30 minutes and a use at 12:00, the next time becomes 12:30. An Evaluate at 12:10 then finds
// 20 minutes left and waits 1200 seconds.
void TimedPurchaseOptionRequirement::OnPurchaseOptionUsed() {
    nextAvailableTimestamp.Set(
        timeProvider->GetNow().AddMinutes(static_cast<double>(timeUntilAvailableMinutes)));
    Evaluate();
}

void TimedPurchaseOptionRequirement::Evaluate() {
    isFulfilled->Set(false);
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    const Platform::TimeSpan remaining =
        nextAvailableTimestamp.Value().Subtract(timeProvider->GetNow());
    // Zero counts as elapsed, so the option is fulfilled exactly at the stored time, and Delay is
    // only given a positive span.
    if (remaining.Ticks() <= 0) {
        isFulfilled->Set(true);
        return;
    }
    cancellationTokenSource.emplace();
    Task<void> wait =
        Platform::Tasks::Delay(remaining.TotalSeconds(), cancellationTokenSource->Token());
    (void)FulfilAfter(std::move(wait), isFulfilled);
}

void TimedPurchaseOptionRequirement::Dispose() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
}

}  // namespace Qor::Shop
