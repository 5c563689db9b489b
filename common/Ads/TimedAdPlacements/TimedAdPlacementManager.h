#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Initalizables/IInitializable.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}
namespace Qor::Platform::Services {
class IRandom;
}

namespace Qor::TimedAdPlacements {

// A pair of seconds: first the minimum, then the maximum.
struct SecondsRange {
    float Minimum = 0;
    float Maximum = 0;
    friend bool operator==(const SecondsRange&, const SecondsRange&) = default;
};

struct TimedAdPlacementManagerConfig {
    SecondsRange InitialDelayRangeInSeconds;
    SecondsRange AdFrequencyRangeInSeconds;
};

class ITimedAdPlacementManager : public virtual Object {
public:
    virtual SecondsRange AdFrequencyRangeInSeconds() const = 0;
    virtual void SetAdFrequencyRangeInSeconds(SecondsRange range) = 0;
    // The active offer; null while none is.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<ITimedAdPlacement>>&
    ActiveTimedAd() = 0;
    // What is left of the active offer's time (zero while none is active).
    virtual Platform::TimeSpan ActiveTimeLeft() const = 0;
    // The full active time of the current or last offer.
    virtual Platform::TimeSpan TotalActiveTime() const = 0;
};

// Runs the timed offers while the enabled flag is true: after a random initial delay it picks an
// offer (of those that can be activated, not the last one while another can be, of the highest
// priority, at random among equals; when none can be, it tries again every frame), keeps it
// active for its time, counting down by each frame's game time only while the tick flag is true,
// ends it in the frame after it was watched or closed or when its time ran out, waits a random
// pause (the frequency range of that moment) and picks again. Every random length is drawn in
// [minimum, maximum]. The flag turning false, and Dispose, stop the cycle at its current wait and
// leave no offer active. A fault of an offer ends the cycle (logged) until the flag turns false
// and true again. Make it with std::make_shared. Main thread only.
class TimedAdPlacementManager final : public ITimedAdPlacementManager,
                                      public IInitializable,
                                      public Platform::Rx::IDisposable,
                                      public std::enable_shared_from_this<TimedAdPlacementManager> {
public:
    TimedAdPlacementManager(
        TimedAdPlacementManagerConfig config,
        std::vector<std::shared_ptr<ITimedAdPlacement>> timedAds,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isEnabled,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> tickActiveTime,
        std::shared_ptr<Platform::Services::IRandom> random,
        std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~TimedAdPlacementManager() override;

    SecondsRange AdFrequencyRangeInSeconds() const override { return adFrequencyRange; }
    void SetAdFrequencyRangeInSeconds(SecondsRange range) override { adFrequencyRange = range; }
    Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<ITimedAdPlacement>>& ActiveTimedAd()
        override {
        return activeTimedAd;
    }
    Platform::TimeSpan ActiveTimeLeft() const override { return activeTimeLeft; }
    Platform::TimeSpan TotalActiveTime() const override { return totalActiveTime; }

    void Initialize() override;
    void Dispose() override;

private:
    static Platform::Tasks::Task<void> RunCycle(std::shared_ptr<TimedAdPlacementManager> self,
                                                Platform::Tasks::CancellationToken token);
    void OnEnabled(bool enabled);
    std::shared_ptr<ITimedAdPlacement> PickNext();
    double RandomSeconds(SecondsRange range);
    void EndActive();

    TimedAdPlacementManagerConfig config;
    std::vector<std::shared_ptr<ITimedAdPlacement>> timedAds;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isEnabled;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> tickActiveTime;
    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    std::shared_ptr<ITimedAdPlacement> lastActiveAd;
    SecondsRange adFrequencyRange;
    Platform::Rx::SerialDisposable isEnabledSubscription;
    Platform::Rx::ReactiveProperty<std::shared_ptr<ITimedAdPlacement>> activeTimedAd;
    Platform::TimeSpan activeTimeLeft;
    Platform::TimeSpan totalActiveTime;
    std::unique_ptr<Platform::Tasks::CancellationSource> cancellationTokenSource;
    Platform::Rx::SerialDisposable watchedSubscription;
    Platform::Rx::SerialDisposable closedSubscription;
    bool watched = false;
    bool closed = false;
};

// The holder assets of the configuration and of the manager (two of each role, by the names the
// game's asset lists use).
class TimedAdPlacementManagerConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<TimedAdPlacementManagerConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};
class TimedAdManagerConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<TimedAdPlacementManagerConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};
class TimedAdPlacementManagerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITimedAdPlacementManager>> {
public:
    using ReactiveAsset::ReactiveAsset;
};
class TimedAdManagerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITimedAdPlacementManager>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::TimedAdPlacements
