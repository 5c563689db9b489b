/*
 * Connects the attribution kit to the rest of the game during start-up. RunInternal prepares the
 * kit, builds the controller and binds it together with two listeners. The listeners pass purchase
 * results and advertisement revenue to that one controller, so their reports share its consent
 * queue with the user id and the initialisation. Binding a listener does not subscribe it: reports
 * flow only after its Initialize.
 */
#include "common/SDKs/Attribution/BootstrapAttribution.h"

#include "common/Ads/IRewardedAdProvider.h"
#include "common/Analytics/DataCollectionConsent.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::SDKs::Attribution {

AttributionIAPAnalyticsListener::AttributionIAPAnalyticsListener(
    std::shared_ptr<AttributionController> attributionController,
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> iapManager)
    : attributionController(
          Platform::NotNull(std::move(attributionController), "attributionController")),
      iapManager(Platform::NotNull(std::move(iapManager), "iapManager")) {}

// Unsubscribes while attributionController is still held, since the callbacks keep only a bare
// pointer to it.
AttributionIAPAnalyticsListener::~AttributionIAPAnalyticsListener() { disposables.Clear(); }

// Call it once per Dispose: a second call adds another pair of subscriptions, and each purchase
// would be reported twice.
void AttributionIAPAnalyticsListener::Initialize() {
    AttributionController* controller = attributionController.get();
    disposables.Add(iapManager->OnPurchaseSuccessful().Subscribe(
        [controller](const InAppPurchases::PurchaseSuccess& success) {
            controller->SendPurchaseEvent(success.Product, success.IsRestored);
        }));
    disposables.Add(iapManager->OnPurchaseError().Subscribe(
        [controller](const InAppPurchases::PurchaseError& error) {
            // The reason's name is turned into an owned string, which the controller can keep if
            // the report has to wait for consent.
            controller->SendPurchaseFailedEvent(
                error.Product, std::string(Platform::Kits::Store::NameOf(error.Reason)));
        }));
}

void AttributionIAPAnalyticsListener::Dispose() { disposables.Clear(); }

AttributionAdsAnalyticsListener::AttributionAdsAnalyticsListener(
    std::shared_ptr<Ads::IRewardedAdProvider> rewardedAdProvider,
    std::shared_ptr<AttributionController> attributionController)
    : rewardedAdProvider(Platform::NotNull(std::move(rewardedAdProvider), "rewardedAdProvider")),
      attributionController(
          Platform::NotNull(std::move(attributionController), "attributionController")) {}

AttributionAdsAnalyticsListener::~AttributionAdsAnalyticsListener() { disposables.Clear(); }

void AttributionAdsAnalyticsListener::Initialize() {
    // The bare pointer stays valid because this listener shares ownership of the controller and
    // ends its subscription before releasing it.
    AttributionController* controller = attributionController.get();
    disposables.Add(rewardedAdProvider->OnRevenuePaid().Subscribe(
        [controller](const Ads::RevenuePaidData& paid) {
            controller->SendAdRevenueEvent(paid.AdNetwork, paid.Currency, paid.Revenue,
                                           paid.AdUnitId);
        }));
}

void AttributionAdsAnalyticsListener::Dispose() { disposables.Clear(); }

// Takes the key of the user id, not the id itself, which is looked up only when the step runs.
BootstrapAttribution::BootstrapAttribution(
    std::string userIdKey, std::shared_ptr<Platform::Kits::Attribution::IAttributionKit> kit)
    : userIdKey(std::move(userIdKey)), kit(Platform::NotNull(std::move(kit), "kit")) {}

std::string BootstrapAttribution::GetAndroidAdvertiserId(
    Platform::Kits::Attribution::IAttributionKit& kit) {
    // The advertising id is optional, so a std::exception here becomes a warning and an empty
    // string, the same answer as a kit that returns no id.
    try {
        return kit.AdvertisingId();
    } catch (const std::exception& error) {
        Platform::Log::Warning(
            std::string("AttributionSDK: Failed to get Android Advertiser ID: ") + error.what());
        return {};
    }
}

Platform::Tasks::Task<void> BootstrapAttribution::RunInternal(
    Platform::Tasks::CancellationToken token) {
    // These two calls come before the cancellation check, so a cancelled run still makes them.
    kit->SetLimitDataSharing(false);
    kit->CreateSceneObject();
    // The only check of the token. A run cancelled by now binds nothing and still returns a
    // completed task.
    if (!token.IsCancellationRequested()) {
        auto controller = std::make_shared<AttributionController>(
            kit, Get<Analytics::DataCollectionAllowed>(Analytics::DataCollectionAllowedKey));
        Bind<AttributionController>(controller);
        // With consent already given, this and the next call reach the kit immediately and an
        // exception from it leaves RunInternal. Without consent both are queued in this order and
        // run later.
        controller->SetAttributionUserId(Get<std::string>(userIdKey));
        controller->InitializeKit();
        std::string advertisingId = GetAndroidAdvertiserId(*kit);
        if (!advertisingId.empty()) controller->SetDeviceId(std::move(advertisingId));
        Bind<AttributionIAPAnalyticsListener>(std::make_shared<AttributionIAPAnalyticsListener>(
            controller, Get<InAppPurchases::InAppPurchaseManager>()));
        Bind<AttributionAdsAnalyticsListener>(std::make_shared<AttributionAdsAnalyticsListener>(
            Get<Ads::IRewardedAdProvider>(), controller));
    }
    // All the work above is synchronous, so there is nothing left to await.
    return Platform::Tasks::CompletedTask();
}

}  // namespace Qor::SDKs::Attribution
