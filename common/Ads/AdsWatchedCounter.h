#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Ads {

// Counts successful shows of every given placement, starting from the saved total: each success
// (an ad-free one too) adds 1 while the counter is initialised; Dispose ends the counting.
class AdsWatchedCounter final : public IInitializable, public Platform::Rx::IDisposable {
public:
    AdsWatchedCounter(std::int32_t savedTotal,
                      std::vector<std::shared_ptr<IRewardedAd>> rewardedAds);

    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>> AdsWatchedCount() const {
        return adsWatchedCount;
    }
    void Initialize() override;
    void Dispose() override { disposables.Clear(); }

private:
    std::shared_ptr<Platform::Rx::ReactiveProperty<std::int32_t>> adsWatchedCount;
    std::vector<std::shared_ptr<IRewardedAd>> rewardedAds;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Ads
