#pragma once
#include <memory>
#include <string>

#include "common/Ads/IRewardedAdProvider.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Ads {

// The provider of the ad-free mode: every ad unit is ready, a show succeeds at once without an
// advertisement (its placement still reported on OnAdShown), nothing is loaded, no revenue and
// no duration are reported, and nobody is ever watching.
class NoAdsAdProvider final : public IRewardedAdProvider {
public:
    bool IsRewardedAdReady(const std::string&) override { return true; }
    void LoadRewardedAd(const std::string&) override {}
    Platform::Tasks::Task<IRewardedAd::ShowResult> ShowRewardedAd(
        const std::string& adId, const std::string& placement) override;
    Platform::Rx::Observable<RevenuePaidData> OnRevenuePaid() override;
    Platform::Rx::Observable<std::string> OnAdShown() override { return onAdShown; }
    Platform::Rx::Observable<Platform::TimeSpan> OnAdShownDuration() override;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsWatchingAd() override {
        return isWatchingAd;
    }

private:
    Platform::Rx::Subject<std::string> onAdShown;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isWatchingAd =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
};

}  // namespace Qor::Ads
