/*
 * Subscribes to the success stream of each placement and raises one shared count, which starts at
 * the saved total.
 */
#include "common/Ads/AdsWatchedCounter.h"

#include <utility>

namespace Qor::Ads {

AdsWatchedCounter::AdsWatchedCounter(std::int32_t savedTotal,
                                     std::vector<std::shared_ptr<IRewardedAd>> rewardedAds)
    : adsWatchedCount(std::make_shared<Platform::Rx::ReactiveProperty<std::int32_t>>(savedTotal)),
      rewardedAds(std::move(rewardedAds)) {}

void AdsWatchedCounter::Initialize() {
    for (const auto& ad : rewardedAds) {
        if (!ad) continue;
        disposables.Add(ad->OnSuccess().Subscribe(
            [count = adsWatchedCount](const IRewardedAd::ParametersPointer&) {
                count->Set(count->Value() + 1);
            }));
    }
}

}  // namespace Qor::Ads
