#pragma once
#include <memory>
#include <string>

#include "common/Bootstrap/Bootstrapper.h"
#include "common/Initalizables/IInitializable.h"
#include "common/SDKs/Attribution/AttributionController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"

namespace Qor::Ads {
class IRewardedAdProvider;
}
namespace Qor::InAppPurchases {
class InAppPurchaseManager;
}

namespace Qor::SDKs::Attribution {

// Reports every successful store purchase (restored ones included) and every failed one to the
// attribution kit, from Initialize until Dispose: a success as a purchase report with its
// restored flag, a failure as "qor_purchase_failed" with the name of the store's failure reason
// ("UserCancelled").
class AttributionIAPAnalyticsListener final : public IInitializable,
                                              public Platform::Rx::IDisposable {
public:
    // A null controller or manager is an ArgumentNullException.
    AttributionIAPAnalyticsListener(
        std::shared_ptr<AttributionController> attributionController,
        std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager);
    ~AttributionIAPAnalyticsListener() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<AttributionController> attributionController;
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager;
    Platform::Rx::CompositeDisposable disposables;
};

// Reports every advertisement revenue report of the rewarded-ad provider to the attribution kit
// once, from Initialize until Dispose.
class AttributionAdsAnalyticsListener final : public IInitializable,
                                              public Platform::Rx::IDisposable {
public:
    // A null provider or controller is an ArgumentNullException.
    AttributionAdsAnalyticsListener(std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider,
                                    std::shared_ptr<AttributionController> attributionController);
    ~AttributionAdsAnalyticsListener() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider;
    std::shared_ptr<AttributionController> attributionController;
    Platform::Rx::CompositeDisposable disposables;
};

// Sets the attribution kit up during start-up: data sharing not limited, the kit's scene
// object, then (unless the run was cancelled) an AttributionController over the kit and the
// consent bound as Analytics::DataCollectionAllowed under Analytics::DataCollectionAllowedKey,
// bound under its own type; the user id bound as std::string under `userIdKey` given to it
// before the kit is initialised; the device's advertising id as its DeviceId when there is one
// (a failure to read it is only the warning "AttributionSDK: Failed to get Android Advertiser
// ID: <message>"); the purchase listener over the bound InAppPurchaseManager and the revenue
// listener over the bound Ads::IRewardedAdProvider, each bound under its own type. A fault of
// the kit fails the run.
class BootstrapAttribution final : public Qor::Bootstrapping::Bootstrapper {
public:
    // A null kit is an ArgumentNullException.
    BootstrapAttribution(std::string userIdKey,
                         std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> kit);

    const std::string& UserIdKey() const noexcept { return userIdKey; }
    const std::shared_ptr<Platform::Kits::Attribution::IAttributionKit>& Kit() const noexcept {
        return kit;
    }

    // The advertising id, or "" after the warning above.
    static std::string GetAndroidAdvertiserId(Platform::Kits::Attribution::IAttributionKit& kit);

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    std::string userIdKey;
    std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> kit;
};

}  // namespace Qor::SDKs::Attribution
