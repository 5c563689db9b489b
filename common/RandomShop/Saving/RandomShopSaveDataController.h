#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/RandomShop/IRandomShopController.h"
#include "common/RandomShop/Saving/RandomShopSaveDataCollection.h"
#include "common/Saving/SaveDataController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::RandomShop {

// Mirrors every random shop's shown offers, their claims left and its advertisement redraws into
// the shop's RandomShopSaveData, under the shop's id.
//
// Initialize, shop by shop in the given order: a shop without a record gets a new one (its id, no
// offers). Each OnItemsChanged empties the record's offers, stores every shown offer's claims
// left under the offer's id (offers sharing an id share one entry, the last one written wins) and
// signals a change; then the claims left of the shown offers are followed anew. Every value of
// an offer's PurchasesLeft (the current one first) and of the shop's RerollsWithAdCount (the
// current one first) is stored and signals a change while the controller is initialised. Then
// the controller marks itself initialised, which signals once. Records of shops no longer
// configured stay as they are.
//
// Dispose ends the subscriptions and marks the controller not initialised.
class RandomShopSaveDataController final
    : public Saving::SaveDataController<RandomShopSaveDataCollection>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing record, "randomShopControllers" for a
    // missing shop; a repeated shop id is the map's ArgumentException.
    RandomShopSaveDataController(
        std::shared_ptr<RandomShopSaveDataCollection> saveData,
        const std::vector<std::shared_ptr<IRandomShopController>>& randomShopControllers);
    ~RandomShopSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    // One shop's subscriptions to its shown offers, replaced after each change of the set.
    struct OfferSubscriptions {
        Platform::Rx::CompositeDisposable subscriptions;
    };

    void FollowOffers(IRandomShopController& shop,
                      const std::shared_ptr<RandomShopSaveData>& record,
                      OfferSubscriptions& offers);
    void StoreOffers(IRandomShopController& shop, RandomShopSaveData& record);

    Platform::Rx::CompositeDisposable disposables;
    Platform::OrderedMap<std::string, std::shared_ptr<IRandomShopController>> randomShopControllers;
    std::vector<std::unique_ptr<OfferSubscriptions>> offerSubscriptions;
};

}  // namespace Qor::RandomShop
