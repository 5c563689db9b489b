/*
 * Implements a single timed offer and the loop that schedules offers. The manager's enabled flag
 * starts or cancels RunCycle, which waits, picks an offer, publishes it as active, counts it down
 * and pauses before the next pick. Watching or closing an offer does not end it directly: its
 * streams set two flags that the countdown reads once per frame. Cancellation reaches the loop as
 * an exception at one of its waits, and EndActive then clears the active offer.
 */
#include <algorithm>
#include <utility>

#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/IFrameSource.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::TimedAdPlacements {

using Platform::TimeSpan;
using Platform::Tasks::Task;

// --- TimedAdPlacement ---

TimedAdPlacement::TimedAdPlacement(std::shared_ptr<Ads::IRewardedAd> rewardedAd)
    : rewardedAd(std::move(rewardedAd)) {
    if (!this->rewardedAd) throw Platform::ArgumentNullException("rewardedAd");
}

// The static coroutine gets an owning pointer, so the offer survives until the advertisement ends
// even if the manager has moved on to another one.
Task<bool> TimedAdPlacement::Watch() { return WatchAndReward(shared_from_this()); }

Task<bool> TimedAdPlacement::WatchAndReward(std::shared_ptr<TimedAdPlacement> self) {
    Task<Ads::IRewardedAd::ShowResult> shown = self->rewardedAd->Show();
    const Ads::IRewardedAd::ShowResult result = co_await shown;
    if (result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    // The reward comes first, so listeners of OnAdWatched already see it granted. If granting
    // throws, the event does not fire and the exception reaches whoever awaits Watch.
    self->OnSuccessfulWatch();
    self->onAdWatched.OnNext(Platform::Rx::Unit{});
    co_return true;
}

// --- TimedAdPlacementManager ---

TimedAdPlacementManager::TimedAdPlacementManager(
    TimedAdPlacementManagerConfig config, std::vector<std::shared_ptr<ITimedAdPlacement>> timedAds,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isEnabled,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> tickActiveTime,
    std::shared_ptr<Platform::Services::IRandom> random,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : config(config),
      timedAds(std::move(timedAds)),
      isEnabled(std::move(isEnabled)),
      tickActiveTime(std::move(tickActiveTime)),
      random(std::move(random)),
      frames(std::move(frames)),
      adFrequencyRange(config.AdFrequencyRangeInSeconds) {
    if (!this->isEnabled) throw Platform::ArgumentNullException("isEnabled");
    if (!this->tickActiveTime) throw Platform::ArgumentNullException("tickActiveTime");
    if (!this->random) throw Platform::ArgumentNullException("random");
    if (!this->frames) throw Platform::ArgumentNullException("frames");
    // Dropping null offers here lets PickNext dereference each entry unchecked. An empty list is
    // accepted: the cycle then keeps polling without finding an offer.
    std::erase(this->timedAds, nullptr);
}

TimedAdPlacementManager::~TimedAdPlacementManager() {
    // An exception that left a destructor would terminate the program, so it is logged instead.
    try {
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "TimedAdPlacementManager");
    }
}

void TimedAdPlacementManager::Initialize() {
    // Setting the serial disposable replaces an earlier subscription, so a repeated Initialize
    // does not leave two of them driving OnEnabled.
    isEnabledSubscription.Set(
        isEnabled->Subscribe([this](const bool enabled) { OnEnabled(enabled); }));
}

void TimedAdPlacementManager::Dispose() {
    isEnabledSubscription.Dispose();
    // The cycle stops with its owner: nothing is picked or counted down after Dispose.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

void TimedAdPlacementManager::OnEnabled(const bool enabled) {
    if (!enabled) {
        if (cancellationTokenSource) cancellationTokenSource->Cancel();
        return;
    }
    // An earlier run is cancelled before the new one starts, so two cycles never compete for the
    // active offer. Each run has its own source, which keeps this cancel from touching the new
    // run.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource = std::make_unique<Platform::Tasks::CancellationSource>();
    Platform::Tasks::Forget(RunCycle(shared_from_this(), cancellationTokenSource->Token()));
}

double TimedAdPlacementManager::RandomSeconds(SecondsRange range) {
    const float seconds = random->Range(range.Minimum, range.Maximum);
    // A negative draw becomes no wait at all: with a range of -1 to 3, a draw of -0.5 gives 0.
    return std::max(0.0, static_cast<double>(seconds));
}

std::shared_ptr<ITimedAdPlacement> TimedAdPlacementManager::PickNext() {
    std::vector<std::shared_ptr<ITimedAdPlacement>> candidates;
    for (const auto& ad : timedAds)
        if (ad->CanBeActivated()) candidates.push_back(ad);
    // The last offer is removed before priorities are compared, so variety beats priority: if A
    // (priority 5) was shown last and B (priority 1) is also available, B is picked. A sole
    // candidate stays and may repeat.
    if (candidates.size() > 1 && lastActiveAd) std::erase(candidates, lastActiveAd);
    if (candidates.empty()) return nullptr;
    std::int32_t highest = candidates.front()->ShowPriority();
    for (const auto& ad : candidates) highest = std::max(highest, ad->ShowPriority());
    std::shared_ptr<ITimedAdPlacement> picked;
    // Each offer of the top priority draws a number and the lowest wins, so draws of 0.7, 0.2 and
    // 0.5 pick the second. Starting at 2.0 lets the first draw below it become the leader, and a
    // tie keeps the earlier offer.
    float lowestDraw = 2.0f;
    for (const auto& ad : candidates) {
        if (ad->ShowPriority() != highest) continue;
        const float draw = random->Value();
        if (draw < lowestDraw) {
            lowestDraw = draw;
            picked = ad;
        }
    }
    return picked;
}

void TimedAdPlacementManager::EndActive() {
    // The offer's streams are released first, so a late watch or close can no longer set the
    // flags. The total active time is left as it was.
    watchedSubscription.Set({});
    closedSubscription.Set({});
    activeTimedAd.Set(nullptr);
    activeTimeLeft = TimeSpan::Zero;
}

Task<void> TimedAdPlacementManager::RunCycle(std::shared_ptr<TimedAdPlacementManager> self,
                                             Platform::Tasks::CancellationToken token) {
    try {
        co_await Platform::Tasks::Delay(
            self->RandomSeconds(self->config.InitialDelayRangeInSeconds),
            Platform::Tasks::DelayTiming::Scaled, token);
        for (;;) {
            // Cleared before each pick, otherwise the signal that ended the previous offer would
            // end the next one on its first frame.
            self->watched = false;
            self->closed = false;
            std::shared_ptr<ITimedAdPlacement> offer = self->PickNext();
            while (!offer) {
                co_await Platform::Tasks::NextFrame(token);
                offer = self->PickNext();
            }
            self->activeTimedAd.Set(offer);
            self->activeTimeLeft = TimeSpan::FromSeconds(offer->ActiveTimeInSeconds());
            offer->StartRewards();
            // Copied before the countdown begins, so it still holds the full length while
            // activeTimeLeft shrinks.
            self->totalActiveTime = self->activeTimeLeft;
            self->lastActiveAd = offer;
            // The callbacks capture a plain pointer because an owning one would make the offer's
            // stream hold the manager, which itself holds the offer. The coroutine's self keeps
            // the manager alive during the countdown.
            TimedAdPlacementManager* manager = self.get();
            self->watchedSubscription.Set(offer->OnAdWatched().Subscribe(
                [manager](const Platform::Rx::Unit&) { manager->watched = true; }));
            self->closedSubscription.Set(offer->OnAdClosed().Subscribe(
                [manager](const Platform::Rx::Unit&) { manager->closed = true; }));
            // With 10 seconds and frames of 0.5, the offer lasts 20 ticking frames. An offer whose
            // time is zero or less skips the loop and goes straight to the pause.
            while (self->activeTimeLeft > TimeSpan::Zero) {
                co_await Platform::Tasks::NextFrame(token);
                if (self->tickActiveTime->Value())
                    self->activeTimeLeft -= TimeSpan::FromSeconds(self->frames->DeltaTime());
                // Checked even while ticking is off, so a paused offer can still be ended by the
                // player.
                if (self->watched || self->closed) self->activeTimeLeft = TimeSpan::Zero;
            }
            self->EndActive();
            // The range is read only now, so a change made while the offer was active applies to
            // this pause. A change during the pause waits for the next one.
            co_await Platform::Tasks::Delay(self->RandomSeconds(self->adFrequencyRange),
                                            Platform::Tasks::DelayTiming::Scaled, token);
        }
    } catch (const Platform::OperationCanceledException&) {
        // Also reached when cancelled during a delay with no active offer, where clearing again
        // changes nothing.
        self->EndActive();
    }
}

}  // namespace Qor::TimedAdPlacements
