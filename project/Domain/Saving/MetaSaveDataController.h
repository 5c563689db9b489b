#pragma once
#include <cstdint>
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Saving/IStorePurchaseSource.h"
#include "project/Domain/Saving/MetaSaveData.h"

namespace Qor::Falvenor::Saving {

// Records the player's purchases, watched advertisements and sessions in the meta record.
//
// Initialize, in this order: subscribes to the store's successful purchases; notes the current
// watched-advertisements count; subscribes to that count; copies every session count and every
// session start of the session provider into SessionCount and LastSessionTimestamp (their
// current values at once, stored without a signal because the controller is not yet
// initialised); then marks the controller initialised, which signals one change.
//
// Rules, each ending in a change signal while initialised:
//  - a purchase that is not restored adds its localized price to UnvalidatedIAPSpend, as a plain
//    number whatever its currency, and appends an UnvalidatedPurchaseSaveData (product id,
//    price, currency code, the time provider's local now); a restored purchase changes nothing;
//  - a new watched count adds its rise over the count already counted to TotalAdsWatchedCount,
//    unless the ad-free flag is on: then the change is ignored and the count already counted
//    stays as it was, so advertisements watched while ad-free are counted with the first change
//    after the ad-free mode ends. Counts that arrive while the controller is not initialised are
//    ignored.
//
// The watched count, the ad-free flag and the purchases are optional: without one, its rule
// never runs (without a flag, the ad-free mode is off). Dispose marks the controller not
// initialised, then ends the subscriptions.
class MetaSaveDataController final : public Qor::Saving::SaveDataController<MetaSaveData>,
                                     public IInitializable,
                                     public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData", "timeProvider" or "sessionProvider" for a missing one.
    MetaSaveDataController(
        std::shared_ptr<MetaSaveData> saveData,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>> adsWatchedCount,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree,
        std::shared_ptr<IStorePurchaseSource> storePurchases,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider);
    ~MetaSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    void OnPurchase(const StorePurchase& purchase);
    void OnAdsWatchedCount(std::int32_t count);

    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>> adsWatchedCount;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree;
    std::shared_ptr<IStorePurchaseSource> storePurchases;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider;
    std::int32_t lastAddedAdsWatchedCount = 0;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Falvenor::Saving
