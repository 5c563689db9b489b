/*
 * Plays the part of an advertisement network with timed coroutines that raise the kit's events.
 * Each public request updates its Unit at once, then starts a static coroutine that waits at least
 * until a later frame before it reports. The coroutines hold the network weakly and lock it again
 * after each wait, so a network destroyed meanwhile reports nothing. Loads move a unit from Idle
 * through Loading to Loaded or back to Idle, and a show takes a Loaded unit back to Idle. Every
 * show that gets displayed finishes in EndShow, whether a script, a timer or the display decides
 * its outcome.
 */
#include "platform/kits/Ads/LocalAdNetwork.h"

#include <utility>

#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Platform::Kits::Ads {

std::string_view ErrorCodeName(ErrorCode code) noexcept {
    // The cases have no default, so a number outside the enum, which a cast can produce, falls
    // through to the last return.
    switch (code) {
        case ErrorCode::NoFill:
            return "NoFill";
        case ErrorCode::NoNetwork:
            return "NoNetwork";
        case ErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case ErrorCode::AdNotReady:
            return "AdNotReady";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case ErrorCode::DisplayFailed:
            return "DisplayFailed";
        case ErrorCode::Unspecified:
            break;
    }
    return "Unspecified";
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings, std::shared_ptr<IAdDisplay> display)
    : settings(std::move(settings)), display(std::move(display)) {}

// Cancels the waits still running on the lifetime token. An exception must not leave a destructor,
// hence the catch.
LocalAdNetwork::~LocalAdNetwork() {
    try {
        lifetime.Cancel();
    } catch (...) {  // nothing waits on the network's own waits but the network
    }
}

void LocalAdNetwork::Initialize() {
    ++initializeRequests;
    // weak_from_this is empty unless a shared_ptr owns the network; the lock after the wait would
    // then fail and Initialized would not be raised.
    Tasks::Forget(RunInitialize(weak_from_this(), lifetime.Token()));
}

Tasks::Task<void> LocalAdNetwork::RunInitialize(std::weak_ptr<LocalAdNetwork> weak,
                                                Tasks::CancellationToken token) {
    // At the start of the next frame, as the main-thread dispatcher runs the kits' reports.
    Tasks::Task<void> nextFrame = Tasks::WaitForPhase(Tasks::FramePhase::EarlyUpdate, token);
    co_await nextFrame;
    const auto self = weak.lock();
    if (!self) co_return;
    // Set before the event, so a handler that asks IsInitialized gets true.
    self->initialized = true;
    self->Initialized.Raise();
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    // Uses find, not operator[], so that asking about an unknown unit does not create it. A unit
    // still Loading is not ready.
    const auto found = units.find(adUnitId);
    return found != units.end() && found->second.state == UnitState::Loaded;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Unit& unit = units[adUnitId];
    ++unit.loadRequests;
    // A request that arrives while Loading or Loaded is counted but uses up no scripted result.
    // With the script {false, true}, two calls in a row take only the false; the true waits for
    // the next load that starts.
    if (unit.state != UnitState::Idle) return;
    unit.state = UnitState::Loading;
    bool succeeds = true;
    if (!unit.loads.empty()) {
        succeeds = unit.loads.front();
        unit.loads.pop_front();
    }
    Tasks::Forget(RunLoad(weak_from_this(), adUnitId, succeeds, lifetime.Token()));
}

// The id and token are taken by value because a coroutine keeps its own copies of such parameters,
// while the caller's strings may be gone after the first wait.
Tasks::Task<void> LocalAdNetwork::RunLoad(std::weak_ptr<LocalAdNetwork> weak, std::string adUnitId,
                                          bool succeeds, Tasks::CancellationToken token) {
    double seconds = 0;
    // The strong reference ends with this statement; held across the wait, it would keep the
    // network alive for the whole load.
    if (const auto self = weak.lock()) seconds = self->settings.LoadSeconds;
    if (seconds > 0)
        co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled, token);
    else
        co_await Tasks::NextFrame(token);
    const auto self = weak.lock();
    if (!self) co_return;
    // The state changes before the event is raised, so a handler can show the loaded unit, or ask
    // for a new load after a failure, straight away.
    Unit& unit = self->units[adUnitId];
    if (succeeds) {
        unit.state = UnitState::Loaded;
        self->RewardedAdLoaded.Raise(adUnitId, self->Info(adUnitId, {}, 0));
    } else {
        unit.state = UnitState::Idle;
        self->RewardedAdLoadFailed.Raise(
            adUnitId,
            ErrorInfo{ErrorCode::NoFill, "No Fill",
                      self->settings.NetworkName + ": no advertisement to fill " + adUnitId});
    }
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Unit& unit = units[adUnitId];
    ++unit.showRequests;
    // Readiness is settled at the call, not on the next frame. Two shows in a row of one loaded
    // unit give true, then false, so the second reports AdNotReady.
    const bool ready = unit.state == UnitState::Loaded;
    if (ready) unit.state = UnitState::Idle;  // used up
    Tasks::Forget(RunShow(weak_from_this(), adUnitId, placement, ready, lifetime.Token()));
}

Tasks::Task<void> LocalAdNetwork::RunShow(std::weak_ptr<LocalAdNetwork> weak, std::string adUnitId,
                                          std::string placement, bool ready,
                                          Tasks::CancellationToken token) {
    co_await Tasks::NextFrame(token);
    auto self = weak.lock();
    if (!self) co_return;
    // Leaves before the script is read, so a show of a unit that was not loaded uses up no
    // scripted outcome.
    if (!ready) {
        self->RewardedAdFailedToDisplay.Raise(
            adUnitId, ErrorInfo{ErrorCode::AdNotReady, "The advertisement is not loaded", {}},
            self->Info(adUnitId, placement, 0));
        co_return;
    }
    Unit& unit = self->units[adUnitId];
    const AdInfo info = self->Info(adUnitId, placement, self->settings.RevenuePerShow);
    if (!unit.shows.empty()) {
        const LocalShowOutcome outcome = unit.shows.front();
        unit.shows.pop_front();
        if (outcome == LocalShowOutcome::DisplayFailed) {
            self->RewardedAdFailedToDisplay.Raise(
                adUnitId,
                ErrorInfo{ErrorCode::DisplayFailed, "The advertisement could not play", {}}, info);
            // Lets go of the network before waiting; the weak pointer is locked again afterwards
            // because the network may have been destroyed in between.
            self.reset();
            co_await Tasks::NextFrame(token);
            if (const auto again = weak.lock()) again->RewardedAdHidden.Raise(adUnitId, info);
            co_return;
        }
        self->RewardedAdDisplayed.Raise(adUnitId, info);
        self->RewardedAdRevenuePaid.Raise(adUnitId, info);
        // The duration is copied out first, since self is empty after the reset.
        const double seconds = self->settings.ShowSeconds;
        self.reset();
        if (seconds > 0) co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled, token);
        // EndShow waits one more frame of its own, so even with ShowSeconds 0 the ending comes on
        // a later frame than the displayed event.
        co_await EndShow(weak, info, outcome, token);
        co_return;
    }
    self->RewardedAdDisplayed.Raise(adUnitId, info);
    self->RewardedAdRevenuePaid.Raise(adUnitId, info);
    // Reached only when the unit has no scripted outcome left. The local shared_ptr keeps the
    // display alive during Show even if SetDisplay replaces it meanwhile.
    if (const auto shownOn = self->display) {
        // Captures the weak pointer and copies of the rest, so a display that keeps this callback
        // does not keep the network alive.
        std::function<void(bool)> closed = [weak, info, token](bool watchedToEnd) {
            const LocalShowOutcome outcome =
                watchedToEnd ? LocalShowOutcome::RewardThenHidden : LocalShowOutcome::HiddenOnly;
            Tasks::Forget(EndShow(weak, info, outcome, token));
        };
        shownOn->Show(adUnitId, placement, self->settings.ShowSeconds, std::move(closed));
        co_return;
    }
    const double seconds = self->settings.ShowSeconds;
    self.reset();
    if (seconds > 0) co_await Tasks::Delay(seconds, Tasks::DelayTiming::Unscaled, token);
    co_await EndShow(weak, info, LocalShowOutcome::RewardThenHidden, token);
}

Tasks::Task<void> LocalAdNetwork::EndShow(std::weak_ptr<LocalAdNetwork> weak, AdInfo info,
                                          LocalShowOutcome outcome,
                                          Tasks::CancellationToken token) {
    // The wait keeps the closing events out of the display's own call to `closed`.
    co_await Tasks::NextFrame(token);
    const auto self = weak.lock();
    if (!self) co_return;
    const Reward reward{"reward", 1};
    switch (outcome) {
        case LocalShowOutcome::RewardThenHidden:
            self->RewardedAdReceivedReward.Raise(info.AdUnitId, reward, info);
            self->RewardedAdHidden.Raise(info.AdUnitId, info);
            break;
        case LocalShowOutcome::HiddenThenReward:
            self->RewardedAdHidden.Raise(info.AdUnitId, info);
            self->RewardedAdReceivedReward.Raise(info.AdUnitId, reward, info);
            break;
        case LocalShowOutcome::HiddenOnly:
        case LocalShowOutcome::DisplayFailed:
            self->RewardedAdHidden.Raise(info.AdUnitId, info);
            break;
    }
}

void LocalAdNetwork::ScriptLoads(const std::string& adUnitId, std::vector<bool> succeeds) {
    // Creates the unit when it is new, so scripts can be set before the first load. Further calls
    // add to the end of the queue.
    auto& loads = units[adUnitId].loads;
    loads.insert(loads.end(), succeeds.begin(), succeeds.end());
}

void LocalAdNetwork::ScriptShows(const std::string& adUnitId,
                                 std::vector<LocalShowOutcome> outcomes) {
    auto& shows = units[adUnitId].shows;
    shows.insert(shows.end(), outcomes.begin(), outcomes.end());
}

int LocalAdNetwork::LoadRequests(const std::string& adUnitId) const {
    const auto found = units.find(adUnitId);
    // An id never requested or scripted gives 0 and adds no unit.
    return found == units.end() ? 0 : found->second.loadRequests;
}

int LocalAdNetwork::ShowRequests(const std::string& adUnitId) const {
    const auto found = units.find(adUnitId);
    return found == units.end() ? 0 : found->second.showRequests;
}

AdInfo LocalAdNetwork::Info(const std::string& adUnitId, const std::string& placement,
                            double revenue) const {
    return AdInfo{adUnitId, settings.NetworkName, placement, revenue};
}

}  // namespace Qor::Platform::Kits::Ads
