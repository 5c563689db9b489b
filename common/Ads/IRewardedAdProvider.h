#pragma once
#include <string>

#include "common/Ads/IRewardedAd.h"
#include "common/Initalizables/Object.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

namespace Qor::Ads {

// One revenue report of the advertisement network.
struct RevenuePaidData {
    RevenuePaidData(std::string adNetwork, std::string adUnitId, std::string currency,
                    double revenue)
        : AdNetwork(std::move(adNetwork)),
          AdUnitId(std::move(adUnitId)),
          Currency(std::move(currency)),
          Revenue(revenue) {}

    const std::string AdNetwork;
    const std::string AdUnitId;
    // An ISO 4217 code.
    const std::string Currency;
    const double Revenue;
};

// The advertisement network: it loads and shows the advertisements of ad-unit ids and reports
// what they earned. Main thread only.
class IRewardedAdProvider : public virtual Object {
public:
    virtual bool IsRewardedAdReady(const std::string& adId) = 0;
    // Starts loading; returns at once.
    virtual void LoadRewardedAd(const std::string& adId) = 0;
    // Shows the loaded advertisement tagged with the placement name; ends when it was closed or
    // failed.
    virtual Platform::Tasks::Task<IRewardedAd::ShowResult> ShowRewardedAd(
        const std::string& adId, const std::string& placement) = 0;
    virtual Platform::Rx::Observable<RevenuePaidData> OnRevenuePaid() = 0;
    // The placement name of every finished show, and how long it took.
    virtual Platform::Rx::Observable<std::string> OnAdShown() = 0;
    virtual Platform::Rx::Observable<Platform::TimeSpan> OnAdShownDuration() = 0;
    // True while a show is in progress. The property stays valid while the provider lives.
    virtual std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> IsWatchingAd() = 0;
};

}  // namespace Qor::Ads
