#pragma once
#include <cstdint>
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Task.h"

namespace Qor::TimedAdPlacements {

// A rewarded offer that the timed-offer manager shows on its own for a limited time.
class ITimedAdPlacement : public virtual Object {
public:
    // Whether the offer may be picked now.
    virtual bool CanBeActivated() = 0;
    // Among the offers that can be picked, those of the highest priority are preferred.
    virtual std::int32_t ShowPriority() = 0;
    // How long the offer stays active.
    virtual float ActiveTimeInSeconds() = 0;
    // Shows the offer's advertisement; true when it was watched to the end.
    virtual Platform::Tasks::Task<bool> Watch() = 0;
    // Called by the manager when the offer becomes active.
    virtual void StartRewards() = 0;
    // The player dismisses the offer.
    virtual void Close() = 0;
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnAdWatched() = 0;
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnAdClosed() = 0;
};

// The base of the game's timed offers: Watch shows the placement's advertisement and, on Success,
// runs OnSuccessfulWatch (the offer grants its reward there) before OnAdWatched fires; a Failure
// changes nothing (the offer stays active). Close fires OnAdClosed. Make derived offers with
// std::make_shared.
class TimedAdPlacement : public virtual ITimedAdPlacement,
                         public std::enable_shared_from_this<TimedAdPlacement> {
public:
    Platform::Tasks::Task<bool> Watch() final;
    void Close() final { onAdClosed.OnNext(Platform::Rx::Unit{}); }
    Platform::Rx::Observable<Platform::Rx::Unit> OnAdWatched() final { return onAdWatched; }
    Platform::Rx::Observable<Platform::Rx::Unit> OnAdClosed() final { return onAdClosed; }
    std::int32_t ShowPriority() override { return 0; }

protected:
    // A null advertisement is an ArgumentNullException "rewardedAd".
    explicit TimedAdPlacement(std::shared_ptr<Ads::IRewardedAd> rewardedAd);
    virtual void OnSuccessfulWatch() = 0;

    const std::shared_ptr<Ads::IRewardedAd>& RewardedAd() const noexcept { return rewardedAd; }

private:
    static Platform::Tasks::Task<bool> WatchAndReward(std::shared_ptr<TimedAdPlacement> self);

    std::shared_ptr<Ads::IRewardedAd> rewardedAd;
    Platform::Rx::Subject<Platform::Rx::Unit> onAdWatched;
    Platform::Rx::Subject<Platform::Rx::Unit> onAdClosed;
};

}  // namespace Qor::TimedAdPlacements
