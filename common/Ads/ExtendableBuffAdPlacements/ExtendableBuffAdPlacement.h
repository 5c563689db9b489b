#pragma once
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/Initalizables/Object.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}

namespace Qor::ExtendableBuffAdPlacements {

class IExtendableBuffAdPlacement : public virtual Object {
public:
    // True while the buff runs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() = 0;
    // True while the time left plus one more extension stays within the maximum.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanWatchAd() = 0;
    virtual Platform::TimeSpan ActiveTimeLeft() const = 0;
    virtual Platform::TimeSpan MaxActiveTime() const = 0;
    // Shows the advertisement; true when it was watched to the end.
    virtual Platform::Tasks::Task<bool> WatchAd() = 0;
};

struct ExtendableBuffAdPlacementConfig {
    ExtendableBuffAdPlacementConfig() = default;
    ExtendableBuffAdPlacementConfig(float addedTimePerAdInSeconds, float maxActiveTimeInSeconds)
        : addedTimePerAdInSeconds(addedTimePerAdInSeconds),
          maxActiveTimeInSeconds(maxActiveTimeInSeconds) {}
    virtual ~ExtendableBuffAdPlacementConfig() = default;

    float AddedTimePerAdInSeconds() const noexcept { return addedTimePerAdInSeconds; }
    float MaxActiveTimeInSeconds() const noexcept { return maxActiveTimeInSeconds; }

private:
    float addedTimePerAdInSeconds = 0;
    float maxActiveTimeInSeconds = 0;
};

// A temporary bonus switched on by watching the placement's advertisement: each success adds the
// configured time, capped at the maximum; the first success of a period calls OnActive and starts
// counting the time down by each frame's game time (also while an advertisement plays); when it
// reaches zero or less the buff is inactive and OnInactive is called. The time left is not reset
// at the end: the next success adds to what is left (zero or slightly below). A failed
// advertisement changes nothing. Make derived buffs with std::make_shared. Main thread only.
class ExtendableBuffAdPlacement : public virtual IExtendableBuffAdPlacement,
                                  public std::enable_shared_from_this<ExtendableBuffAdPlacement> {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() final { return isActive; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanWatchAd() final { return canWatchAd; }
    Platform::TimeSpan ActiveTimeLeft() const final { return activeTimeLeft; }
    Platform::TimeSpan MaxActiveTime() const final;
    Platform::Tasks::Task<bool> WatchAd() final;

protected:
    // Null arguments: ArgumentNullException.
    ExtendableBuffAdPlacement(std::shared_ptr<Ads::IRewardedAd> rewardedAd,
                              std::shared_ptr<const ExtendableBuffAdPlacementConfig> config,
                              std::shared_ptr<Platform::Engine::IFrameSource> frames);
    virtual void OnActive() = 0;
    virtual void OnInactive() = 0;

private:
    static Platform::Tasks::Task<bool> WatchAndExtend(
        std::shared_ptr<ExtendableBuffAdPlacement> self);
    static Platform::Tasks::Task<void> CountDown(std::shared_ptr<ExtendableBuffAdPlacement> self);
    void UpdateCanWatchAd();

    std::shared_ptr<Ads::IRewardedAd> rewardedAd;
    std::shared_ptr<const ExtendableBuffAdPlacementConfig> config;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    Platform::TimeSpan activeTimeLeft;
    Platform::Rx::ReactiveProperty<bool> isActive{false};
    Platform::Rx::ReactiveProperty<bool> canWatchAd{true};
};

}  // namespace Qor::ExtendableBuffAdPlacements
