#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/Shop/IShopOfferPurchases.h"
#include "project/Domain/Shop/ShopSaveData.h"

namespace Qor::Falvenor::Shop {

// Counts the shop's offer purchases in the saved game.
//
// Construction rewrites the record's map under converted keys (every "." of a key written
// "DOT"), keeping the order of first appearance, so that saved games of versions that kept dots
// carry on. Two stored keys that become the same key (a.b and aDOTb) are one entry whose count
// is the sum of theirs (held at the largest 32-bit count); nothing is refused.
//
// Initialize subscribes to the shop's purchases and marks the controller initialised (one
// change signal). Each purchase adds 1 to the count under the offer's converted key (a new key
// starts at 0) and signals a change. Dispose ends the subscription, then marks it not
// initialised.
class ShopSaveDataController final : public Qor::Saving::SaveDataController<ShopSaveData>,
                                     public IInitializable,
                                     public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "shopController" or "saveData" for a missing one.
    ShopSaveDataController(std::shared_ptr<IShopOfferPurchases> shopController,
                           std::shared_ptr<ShopSaveData> saveData);

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    void OnOfferPurchased(const std::string& offerId);

    std::shared_ptr<IShopOfferPurchases> shopController;
    Platform::Rx::Disposable purchases;
};

}  // namespace Qor::Falvenor::Shop
