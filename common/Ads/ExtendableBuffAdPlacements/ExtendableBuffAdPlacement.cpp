/*
 * A successful advertisement adds time to a buff, and a per-frame loop takes it away again.
 * WatchAndExtend and CountDown share the time left and the active flag: the flag tells a success
 * whether a loop is already running, so that extensions feed the running loop instead of starting
 * another. Both coroutines hold the buff by shared pointer, so it lives until they end.
 */
#include "common/Ads/ExtendableBuffAdPlacements/ExtendableBuffAdPlacement.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/IFrameSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::ExtendableBuffAdPlacements {

using Platform::TimeSpan;
using Platform::Tasks::Task;

ExtendableBuffAdPlacement::ExtendableBuffAdPlacement(
    std::shared_ptr<Ads::IRewardedAd> rewardedAd,
    std::shared_ptr<const ExtendableBuffAdPlacementConfig> config,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : rewardedAd(std::move(rewardedAd)), config(std::move(config)), frames(std::move(frames)) {
    if (!this->rewardedAd) throw Platform::ArgumentNullException("rewardedAd");
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!this->frames) throw Platform::ArgumentNullException("frames");
}

TimeSpan ExtendableBuffAdPlacement::MaxActiveTime() const {
    return TimeSpan::FromSeconds(config->MaxActiveTimeInSeconds());
}

Task<bool> ExtendableBuffAdPlacement::WatchAd() { return WatchAndExtend(shared_from_this()); }

void ExtendableBuffAdPlacement::UpdateCanWatchAd() {
    // With 30 seconds per advertisement and a maximum of 100, watching is allowed at 70 seconds
    // left but not at 71.
    canWatchAd.Set(activeTimeLeft + TimeSpan::FromSeconds(config->AddedTimePerAdInSeconds()) <=
                   TimeSpan::FromSeconds(config->MaxActiveTimeInSeconds()));
}

Task<bool> ExtendableBuffAdPlacement::WatchAndExtend(
    std::shared_ptr<ExtendableBuffAdPlacement> self) {
    Task<Ads::IRewardedAd::ShowResult> shown = self->rewardedAd->Show();
    const Ads::IRewardedAd::ShowResult result = co_await shown;
    if (result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    // Read after the advertisement ended and before the flag is set; otherwise no countdown would
    // ever start.
    const bool wasActive = self->isActive.Value();
    self->isActive.Set(true);
    self->activeTimeLeft += TimeSpan::FromSeconds(self->config->AddedTimePerAdInSeconds());
    // With a maximum of 100, 80 seconds left plus 30 gives 110, which is cut to 100.
    self->activeTimeLeft = TimeSpan::FromSeconds(
        std::min(self->activeTimeLeft.TotalSeconds(),
                 static_cast<double>(self->config->MaxActiveTimeInSeconds())));
    self->UpdateCanWatchAd();
    if (!wasActive) Platform::Tasks::Forget(CountDown(self));
    co_return true;
}

Task<void> ExtendableBuffAdPlacement::CountDown(std::shared_ptr<ExtendableBuffAdPlacement> self) {
    self->OnActive();
    while (self->activeTimeLeft > TimeSpan::Zero) {
        // Waiting first means that a frame's time is taken off only once that frame has come.
        co_await Platform::Tasks::NextFrame();
        self->activeTimeLeft -= TimeSpan::FromSeconds(self->frames->DeltaTime());
        self->UpdateCanWatchAd();
    }
    // The flag falls before OnInactive runs, so a derived buff already sees itself inactive there.
    self->isActive.Set(false);
    self->OnInactive();
}

}  // namespace Qor::ExtendableBuffAdPlacements
