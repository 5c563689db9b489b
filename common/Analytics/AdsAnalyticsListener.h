#pragma once
#include <any>
#include <memory>
#include <vector>

#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/RewardedAdReactiveAsset.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Analytics {

// Reports every successful rewarded advertisement as "rewarded_ad_success" with "ad_placement"
// = the placement asset's Name followed by the show's own parameters, unless the player has the
// ad-free mode at that moment; and every revenue report of the provider as LogAdRevenuePaid with
// no additional parameters. A show that brings its own "ad_placement" is an ArgumentException
// "The parameter 'ad_placement' is already set.", and one whose parameter is of a kind analytics
// cannot send (see ParameterValue) an ArgumentException "The parameter '<name>' cannot be sent
// to analytics."; neither sends anything. The placement each asset holds is read at Initialize;
// Dispose ends every subscription. Main thread only.
class AdsAnalyticsListener final : public IInitializable, public Platform::Rx::IDisposable {
public:
    static constexpr const char* RewardedAdSuccessEvent = "rewarded_ad_success";
    static constexpr const char* PlacementParameter = "ad_placement";

    // A null service, asset, provider or flag is an ArgumentNullException.
    AdsAnalyticsListener(std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
                         std::vector<std::shared_ptr<Ads::RewardedAdReactiveAsset>> rewardedAds,
                         std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider,
                         std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree);
    ~AdsAnalyticsListener() override;

    void Initialize() override;
    void Dispose() override;

    // A show's parameter as analytics sends it: a text (also from a C string), a 32- or 64-bit
    // integer, a 32- or 64-bit float, a flag or a date; none for any other kind.
    static std::optional<Platform::Kits::IAnalyticsService::Value> ParameterValue(
        const std::any& value);

private:
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService;
    std::vector<std::shared_ptr<Ads::RewardedAdReactiveAsset>> rewardedAds;
    std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Analytics
