/*
 * Runs the daily cycle as two alternating states: claimable, or counting down to midnight.
 * Initialize picks the first state from the last claim date, the countdown leads to
 * BecomeClaimable, and a finished claim starts the next countdown. Both coroutines are static and
 * hold only a weak reference while they wait, so a pending wait does not keep the controller
 * alive. After each wait they lock it again and check their token, which Dispose cancels.
 */
#include "common/DailyLoginRewards/DailyLoginRewardsController.h"

#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::DailyLoginRewards {

using Platform::DateTimeOffset;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

const DailyLoginRewardsConfig& ConfigOf(
    const std::shared_ptr<const DailyLoginRewardsConfig>& config) {
    // Checked before the initializer list reads Rewards through the pointer.
    if (!config) throw Platform::ArgumentNullException("dailyRewardsConfig");
    return *config;
}

}  // namespace

DailyLoginRewardsController::DailyLoginRewardsController(
    std::shared_ptr<const DailyLoginRewardsConfig> dailyRewardsConfig,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<Items::IInventory> playerInventory, DateTimeOffset lastClaimedDate,
    std::int32_t currentRewardIndex,
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController)
    : currentRewardIndex(currentRewardIndex),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      playerInventory(Platform::NotNull(std::move(playerInventory), "playerInventory")),
      rewards(ConfigOf(dailyRewardsConfig).Rewards),
      rewardsPopUpController(
          Platform::NotNull(std::move(rewardsPopUpController), "rewardsPopUpController")),
      lastClaimedDate(lastClaimedDate) {}

DailyLoginRewardsController::~DailyLoginRewardsController() { Dispose(); }

void DailyLoginRewardsController::Initialize() {
    cancellationTokenSource.emplace();
    if (timeProvider->IsOtherDayInPast(lastClaimedDate)) {
        BecomeClaimable();
        return;
    }
    StartCountdown();
}

void DailyLoginRewardsController::BecomeClaimable() {
    // The index wraps before isClaimable changes, so a subscriber reacting to the flag already
    // sees 0 instead of 7.
    if (currentRewardIndex.Value() >= CycleLength) currentRewardIndex.Set(0);
    isClaimable.Set(true);
}

void DailyLoginRewardsController::StartCountdown() {
    // Ends the previous countdown, so that two never compete to make a reward claimable.
    if (countdownSource) countdownSource->Cancel();
    countdownSource.emplace();
    // The midnight is fixed now; each frame then reads the wall clock, so the wait ends at the
    // first frame at or after it however long the loop was paused or the clock jumped.
    const DateTimeOffset midnight = timeProvider->GetNow() + timeProvider->GetTimeUntilMidnight();
    Platform::Tasks::Forget(
        Countdown(weak_from_this(), timeProvider, midnight, countdownSource->Token()));
}

Task<void> DailyLoginRewardsController::Countdown(
    Weak weak, std::shared_ptr<TimeProviders::ITimeProvider> timeProvider, DateTimeOffset midnight,
    CancellationToken token) {
    std::function<bool()> reached = [timeProvider, midnight] {
        return timeProvider->GetNow() >= midnight;
    };
    Task<void> wait =
        Platform::Tasks::WaitUntil(std::move(reached), Platform::Tasks::FramePhase::Update, token);
    co_await std::move(wait);
    const auto self = weak.lock();
    // The controller can still be alive after Dispose or a restarted countdown, so locking it is
    // not enough and the token is checked too.
    if (!self || token.IsCancellationRequested()) co_return;
    self->BecomeClaimable();
}

Task<void> DailyLoginRewardsController::ClaimReward() {
    const CancellationToken token =
        cancellationTokenSource ? cancellationTokenSource->Token() : CancellationToken();
    return Claim(weak_from_this(), token);
}

Task<void> DailyLoginRewardsController::Claim(Weak weak, CancellationToken token) {
    auto self = weak.lock();
    if (!self) co_return;
    if (!self->isClaimable.Value() || self->claimInProgress) {
        Platform::Log::Error("Reward is not claimable");
        co_return;
    }
    const std::int32_t index = self->currentRewardIndex.Value();
    // With five configured rewards, index 5 throws here, before claimInProgress is set, so no flag
    // needs undoing.
    if (index < 0 || static_cast<std::size_t>(index) >= self->rewards.size())
        throw Platform::ArgumentOutOfRangeException(
            "index",
            "Index was out of range. Must be non-negative and less than the size of the "
            "collection.");
    // Copied into the coroutine, because the controller and its list may be gone while the pop-up
    // is open.
    const Items::SerializableInventoryItemCollection reward = self->rewards[index];
    self->claimInProgress = true;
    // Only the pop-up's task is kept across the wait: the pop-up holds this claim until it
    // closes, so holding the pop-up (or the controller) here would keep both alive in a cycle.
    std::exception_ptr failure;
    Task<void> shown;
    try {
        shown = self->rewardsPopUpController->Show(reward);
    } catch (...) {
        // Held rather than passed on at once, so that claimInProgress is cleared before the
        // exception leaves; otherwise every later claim would be refused.
        failure = std::current_exception();
    }
    self.reset();
    if (!failure) {
        try {
            co_await std::move(shown);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    self = weak.lock();
    if (failure || !self || token.IsCancellationRequested()) {
        if (self) self->claimInProgress = false;
        if (failure) std::rethrow_exception(failure);
        co_return;
    }

    // The claim stays in progress while the event's handlers and the inventory run, so a claim
    // started from one of them is refused too.
    self->onRewardClaimed.OnNext(reward);
    // A handler of the event may have called Dispose; the claim then ends with nothing added and
    // the date and index unchanged.
    if (token.IsCancellationRequested()) {
        self->claimInProgress = false;
        co_return;
    }
    self->playerInventory->Add(reward);
    // Set before the flag and index change, so their subscribers read the new date.
    self->lastClaimedDate = self->timeProvider->GetNow();
    self->isClaimable.Set(false);
    self->claimInProgress = false;
    // Raised after isClaimable is false, so a claim started by an index subscriber is refused.
    // After the seventh reward, 6 becomes 7 and stays so until BecomeClaimable wraps it.
    self->currentRewardIndex.Set(index + 1);
    self->StartCountdown();
}

void DailyLoginRewardsController::Dispose() {
    // Cancelling comes before the reset, because waiting coroutines hold tokens and learn of the
    // end through them. The destructor may run this a second time, when both sources are already
    // empty.
    if (countdownSource) countdownSource->Cancel();
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    countdownSource.reset();
    cancellationTokenSource.reset();
    subscriptions.Clear();
}

}  // namespace Qor::DailyLoginRewards
