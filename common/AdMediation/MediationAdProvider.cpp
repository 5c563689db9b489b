/*
 * Ties each show to the kit's callbacks through two maps keyed by ad unit: one holds the
 * completion the caller awaits, the other the result to give when the show closes. ShowRewardedAd
 * fills both before asking the kit, the reward handler changes only the result, and OnHidden or
 * OnDisplayFailed settles the completion through Complete. That resumes AwaitShow, which clears
 * the entries and reports the show. Kit handlers touch this state only through OnMainThread, which
 * is why the maps need no lock. The lifetime source, canceled by Dispose, ends the waits started
 * by OnLoadFailed and OnHidden.
 */
#include "common/AdMediation/MediationAdProvider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/IFrameSource.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::AdMediationAdapters {

using Ads::IRewardedAd;
using ShowResult = IRewardedAd::ShowResult;
using Platform::Kits::Ads::AdInfo;
using Platform::Kits::Ads::ErrorCodeName;
using Platform::Kits::Ads::ErrorInfo;
using Platform::Tasks::Task;

MediationAdProvider::MediationAdProvider(
    std::shared_ptr<Kit> kit,
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter,
    std::shared_ptr<Platform::Tasks::MainThreadDispatcher> mainThread,
    std::shared_ptr<Platform::Engine::IFrameSource> clock)
    : kit(std::move(kit)),
      crashReporter(std::move(crashReporter)),
      mainThread(std::move(mainThread)),
      clock(std::move(clock)) {
    // The checks read the members because the parameters of the same names have been moved from
    // and are null by now.
    if (!this->kit) throw Platform::ArgumentNullException("kit");
    if (!this->crashReporter) throw Platform::ArgumentNullException("crashReporter");
    if (!this->mainThread) throw Platform::ArgumentNullException("mainThread");
    if (!this->clock) throw Platform::ArgumentNullException("clock");
}

// An exception leaving a destructor would end the program, so it is logged instead.
MediationAdProvider::~MediationAdProvider() {
    try {
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "MediationAdProvider");
    }
}

bool MediationAdProvider::IsRewardedAdReady(const std::string& adId) {
    return kit->IsRewardedAdReady(adId);
}

void MediationAdProvider::LoadRewardedAd(const std::string& adId) {
    // Only this entry point resets the count. ReloadAfter calls the kit directly, so automatic
    // reloads keep counting within the same series.
    loadRetryCount[adId] = 0;
    kit->LoadRewardedAd(adId);
}

std::int32_t MediationAdProvider::LoadRetryCount(const std::string& adId) const {
    // A lookup with find, unlike the index operator, works on a const map and adds no entry for an
    // unknown unit.
    const auto found = loadRetryCount.find(adId);
    return found == loadRetryCount.end() ? 0 : found->second;
}

Task<ShowResult> MediationAdProvider::ShowRewardedAd(const std::string& adId,
                                                     const std::string& placement) {
    isWatchingAd->Set(true);
    const double startedAt = clock->RealTimeSinceStartup();
    // Refused before anything is stored, so the pending show keeps its own completion and result.
    if (watchTaskCompletionSource.contains(adId))
        throw Platform::ArgumentException(
            "An item with the same key has already been added. Key: " + adId);
    Platform::Tasks::CompletionSource<ShowResult> pending;
    watchTaskCompletionSource.emplace(adId, pending);
    // The result starts as Failure, so a show closed without a reward ends as Failure with no
    // further step.
    watchResults[adId] = ShowResult::Failure;
    try {
        kit->ShowRewardedAd(adId, placement);
    } catch (...) {
        // Nothing is showing: the unit may be shown again.
        watchTaskCompletionSource.erase(adId);
        watchResults.erase(adId);
        // Another unit's show may still be pending, and then watching stays true.
        isWatchingAd->Set(!watchTaskCompletionSource.empty());
        throw;
    }
    return AwaitShow(weak_from_this(), adId, placement, pending.Task(), startedAt);
}

// The unit id and placement are copies, because the references given to ShowRewardedAd may be gone
// when the show ends.
Task<ShowResult> MediationAdProvider::AwaitShow(std::weak_ptr<MediationAdProvider> weak,
                                                std::string adId, std::string placement,
                                                Task<ShowResult> pending, double startedAt) {
    // Held weakly while waiting: the provider keeps the pending show's completion, so a provider
    // that goes away ends the show canceled instead of both staying alive.
    const ShowResult result = co_await pending;
    const auto self = weak.lock();
    if (!self) co_return result;
    // From here the unit is free: a new show of it is no longer refused, and a late reward finds
    // no entry to change.
    self->watchTaskCompletionSource.erase(adId);
    self->watchResults.erase(adId);
    // The start was taken before the kit was asked, so the time the advertisement needs to open
    // counts too. A start at 100.0 and an end at 130.5 report 30.5 seconds.
    self->onAdShownDuration.OnNext(
        Platform::TimeSpan::FromSeconds(self->clock->RealTimeSinceStartup() - startedAt));
    self->onAdShown.OnNext(placement);
    self->isWatchingAd->Set(false);
    co_return result;
}

void MediationAdProvider::Initialize() {
    // A second registration would have each callback handled twice and would overwrite the ids
    // that Dispose needs.
    if (handlersRegistered) return;
    handlersRegistered = true;
    // The loaded, displayed and clicked callbacks are handled on the main thread too: the display
    // failure each unit remembers is main-thread state like the rest.
    loaded = kit->RewardedAdLoaded.Add([this](const std::string& adId, const AdInfo&) {
        // The unit id is captured by copy, since the work runs after the kit's callback has
        // returned.
        OnMainThread(
            [adId](MediationAdProvider& self) { self.lastAdFailedToDisplay[adId] = false; });
    });
    loadFailed = kit->RewardedAdLoadFailed.Add([this](const std::string& adId,
                                                      const ErrorInfo& error) {
        OnMainThread([adId, error](MediationAdProvider& self) { self.OnLoadFailed(adId, error); });
    });
    // These two handlers do nothing, but their ids are kept so that Dispose removes them with the
    // others.
    displayed = kit->RewardedAdDisplayed.Add([](const std::string&, const AdInfo&) {});
    clicked = kit->RewardedAdClicked.Add([](const std::string&, const AdInfo&) {});
    revenuePaid =
        kit->RewardedAdRevenuePaid.Add([this](const std::string& adId, const AdInfo& info) {
            OnMainThread([adId, info](MediationAdProvider& self) {
                // With nobody listening, the revenue record is not built.
                if (self.onRevenuePaid.ObserverCount() == 0) return;
                self.onRevenuePaid.OnNext(
                    Ads::RevenuePaidData(info.NetworkName, adId, RevenueCurrency, info.Revenue));
            });
        });
    hidden = kit->RewardedAdHidden.Add([this](const std::string& adId, const AdInfo&) {
        OnMainThread([adId](MediationAdProvider& self) { self.OnHidden(adId); });
    });
    displayFailed = kit->RewardedAdFailedToDisplay.Add(
        [this](const std::string& adId, const ErrorInfo& error, const AdInfo&) {
            OnMainThread(
                [adId, error](MediationAdProvider& self) { self.OnDisplayFailed(adId, error); });
        });
    rewardReceived = kit->RewardedAdReceivedReward.Add(
        [this](const std::string& adId, const Platform::Kits::Ads::Reward&, const AdInfo&) {
            // The reward only records Success; the show itself ends when the advertisement is
            // hidden. Using find keeps a reward without a pending show from leaving a stray entry.
            OnMainThread([adId](MediationAdProvider& self) {
                if (const auto found = self.watchResults.find(adId);
                    found != self.watchResults.end())
                    found->second = ShowResult::Success;
            });
        });
}

// May run twice, as when the destructor follows an explicit Dispose; the flag then skips the
// removals.
void MediationAdProvider::Dispose() {
    if (handlersRegistered) {
        handlersRegistered = false;
        kit->RewardedAdLoaded.Remove(loaded);
        kit->RewardedAdLoadFailed.Remove(loadFailed);
        kit->RewardedAdDisplayed.Remove(displayed);
        kit->RewardedAdClicked.Remove(clicked);
        kit->RewardedAdRevenuePaid.Remove(revenuePaid);
        kit->RewardedAdHidden.Remove(hidden);
        kit->RewardedAdFailedToDisplay.Remove(displayFailed);
        kit->RewardedAdReceivedReward.Remove(rewardReceived);
    }
    // The reload pauses and the hidden callbacks' one-frame waits end here.
    lifetime.Cancel();
}

void MediationAdProvider::OnMainThread(std::function<void(MediationAdProvider&)> work) {
    std::weak_ptr<MediationAdProvider> weak = weak_from_this();
    // Work still queued when the provider is gone is dropped. The locked pointer keeps the
    // provider alive until the work has finished.
    mainThread->Post([weak, work = std::move(work)] {
        if (const auto self = weak.lock()) work(*self);
    });
}

void MediationAdProvider::OnLoadFailed(const std::string& adId, const ErrorInfo& error) {
    // The index operator creates the count at 0 for a unit not seen before, so its first failure
    // gives 1.
    const std::int32_t attempts = ++loadRetryCount[adId];
    if (attempts >= MaxLoadRetryCount)
        Platform::Log::Error("Ad " + adId + " failed to load for " + std::to_string(attempts) +
                             " attempts! " + std::string(ErrorCodeName(error.Code)) + ", " +
                             error.Message + ", " + error.AdLoadFailureInfo);
    // A failure posted before Dispose can still arrive after it; it is counted, but no reload is
    // started.
    if (lifetime.IsCancellationRequested()) return;
    // Failure 1 waits 2 seconds, failure 3 waits 8 and failure 6 waits 64; from then on the cap
    // keeps it at 64.
    const double seconds = std::pow(2.0, std::min(6, attempts));
    Platform::Tasks::Forget(ReloadAfter(weak_from_this(), adId, seconds, lifetime.Token()));
}

Task<void> MediationAdProvider::ReloadAfter(std::weak_ptr<MediationAdProvider> weak,
                                            std::string adId, double seconds,
                                            Platform::Tasks::CancellationToken token) {
    co_await Platform::Tasks::Delay(seconds, Platform::Tasks::DelayTiming::Scaled, token);
    // The provider is locked only after the pause, so a waiting reload does not keep it alive.
    if (const auto self = weak.lock()) self->kit->LoadRewardedAd(adId);
}

void MediationAdProvider::OnHidden(const std::string& adId) {
    // The callback may have been posted before Dispose and handled after it.
    if (lifetime.IsCancellationRequested()) return;
    Platform::Tasks::Forget(CompleteNextFrame(weak_from_this(), adId, lifetime.Token()));
}

Task<void> MediationAdProvider::CompleteNextFrame(std::weak_ptr<MediationAdProvider> weak,
                                                  std::string adId,
                                                  Platform::Tasks::CancellationToken token) {
    // The result must be read after this wait: a reward handled in between has turned the stored
    // Failure into Success.
    co_await Platform::Tasks::NextFrame(token);
    const auto self = weak.lock();
    if (!self) co_return;
    const auto failed = self->lastAdFailedToDisplay.find(adId);
    // A unit with no entry has neither loaded nor failed to display yet, and counts as not failed.
    if (failed == self->lastAdFailedToDisplay.end() || !failed->second) {
        const auto result = self->watchResults.find(adId);
        // No stored result means the show has already ended, so there is nothing to complete.
        if (result != self->watchResults.end()) self->Complete(adId, result->second);
    } else {
        self->Complete(adId, ShowResult::Failure);
    }
}

void MediationAdProvider::OnDisplayFailed(const std::string& adId, const ErrorInfo& error) {
    // Ends the show without the frame's wait that OnHidden makes. A hidden callback for the same
    // show then normally finds no entry left.
    Complete(adId, ShowResult::Failure);
    crashReporter->Log("Ad " + adId + " failed to display: " +
                       std::string(ErrorCodeName(error.Code)) + ", " + error.Message);
    lastAdFailedToDisplay[adId] = true;
}

// The entry is left for AwaitShow to remove. Should a second call come before that, TrySetResult
// keeps the first result.
void MediationAdProvider::Complete(const std::string& adId, ShowResult result) {
    const auto found = watchTaskCompletionSource.find(adId);
    if (found == watchTaskCompletionSource.end()) return;
    // A copy: completing resumes the show, which removes the entry.
    Platform::Tasks::CompletionSource<ShowResult> pending = found->second;
    pending.TrySetResult(result);
}

}  // namespace Qor::AdMediationAdapters
