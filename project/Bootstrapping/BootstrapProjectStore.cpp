/*
 * Prepares what the in-app purchases need and, in a later step, what confirms them. The first step
 * turns the shop configuration into product ids and prices, picks a store and binds both the store
 * and the product catalogue. The second needs the purchase manager and the save controller in the
 * container, so it can run only after those are bound.
 */
#include <memory>
#include <string>
#include <vector>

#include "common/InAppPurchases/ConsumableProductCatalogue.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Domain/Shop/StorePurchaseConfirmer.h"

namespace Qor::Falvenor::Bootstrapping {

namespace StoreKit = Platform::Kits::Store;

// Before the in-app purchases: the shop's configuration (when given), the crash reporter, the
// store and the catalogue of the shop's packs.
void BootstrapProjectInternal::InstallStore() {
    // The two lists are filled side by side: the ids go to the purchase catalogue, the ids with
    // prices to the local store. Four packs plus the ad-free offer and the battle pass give six
    // entries in each. A product added to only one list would be known to only one side.
    std::vector<std::string> productIds;
    StoreKit::LocalStoreSettings settings;
    // Without a configuration both lists stay empty, yet a crash reporter, a store and an empty
    // catalogue are still bound.
    if (shopConfig) {
        Bind<Shop::ShopConfig>(shopConfig);
        for (const auto& pack : shopConfig->HardCurrencyOffers) {
            productIds.push_back(pack.Id);
            settings.Catalogue.push_back({pack.Id, pack.Price});
        }
        if (includesNoAdsOffer) {
            productIds.push_back(shopConfig->NoAdsOffer.Id);
            settings.Catalogue.push_back({shopConfig->NoAdsOffer.Id, shopConfig->NoAdsOffer.Price});
        }
        // Both the switch and a configured offer are needed, since the offer is optional and is
        // dereferenced below.
        if (sellsBattlePass && shopConfig->BattlePassOffer) {
            productIds.push_back(shopConfig->BattlePassOffer->Id);
            settings.Catalogue.push_back(
                {shopConfig->BattlePassOffer->Id, shopConfig->BattlePassOffer->Price});
        }
    }
    Bind<Platform::Kits::CrashReporting::ICrashReporter>(
        crashReporter ? crashReporter
                      : std::make_shared<Platform::Kits::CrashReporting::LoggingCrashReporter>());
    // A store given from outside replaces the local one, and the prices gathered above are then
    // unused; the product ids still reach the catalogue.
    std::shared_ptr<StoreKit::IStore> chosen = store;
    if (!chosen) {
        settings.PendingPurchasesFile = DataFolder().EnsureCreated() / "store-pending.json";
        std::shared_ptr<StoreKit::IPurchaseDialog> dialog = purchaseDialog;
        if (!dialog) dialog = std::make_shared<StoreKit::ScriptedPurchaseDialog>();
        chosen = std::make_shared<StoreKit::LocalStore>(std::move(settings), std::move(dialog),
                                                        DataFolder().FileAccess());
    }
    Bind<StoreKit::IStore>(chosen);
    Bind<InAppPurchases::ConsumableProductCatalogue>(
        std::make_shared<InAppPurchases::ConsumableProductCatalogue>(std::move(productIds)));
}

// Last: store transactions are confirmed once the saved game holding their rewards is written.
void BootstrapProjectInternal::InstallStorePurchaseConfirmer() {
    // Held weakly so that the confirmer's callback does not keep the save controller alive.
    std::weak_ptr<Saving::GameSaveDataController> saving = Get<Saving::GameSaveDataController>();
    Bind<Shop::StorePurchaseConfirmer>(std::make_shared<Shop::StorePurchaseConfirmer>(
        Get<InAppPurchases::InAppPurchaseManager>(), saveData->ShopSaveData,
        [saving]() -> Platform::Tasks::Task<void> {
            // A vanished controller yields a failed task, so the confirmer does not take the
            // missing save for a completed one.
            if (auto controller = saving.lock()) return controller->SaveToDisk();
            return Platform::Tasks::FromException<void>(std::make_exception_ptr(
                Platform::InvalidOperationException("The saved game is no longer kept")));
        }));
}

}  // namespace Qor::Falvenor::Bootstrapping
