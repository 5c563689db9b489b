/*
 * Keeps the saved shop records in step with the running shops. Initialize finds or creates a
 * record for each shop and subscribes to its offer set, its claims left and its advertisement
 * redraws. A changed offer set rewrites the record's offers, saves, and moves the claim
 * subscriptions to the new set; a single claim updates just its own entry.
 */
#include "common/RandomShop/Saving/RandomShopSaveDataController.h"

#include <cstdint>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::RandomShop {

namespace {

std::shared_ptr<RandomShopSaveDataCollection> CheckedSaveData(
    std::shared_ptr<RandomShopSaveDataCollection> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

// Covers three cases: the entry exists, the id is present with a null record, or the id is absent.
void StorePurchasesLeft(RandomShopSaveData& record, const std::string& offerId,
                        std::int32_t purchasesLeft) {
    std::shared_ptr<RandomShopItemSaveData>* entry = record.ItemSaveData.Find(offerId);
    if (!entry || !*entry) {
        auto created = std::make_shared<RandomShopItemSaveData>();
        created->Id = offerId;
        if (entry)
            *entry = created;
        else
            record.ItemSaveData.Add(offerId, created);
        // For an absent id the pointer is still null at this point, so the new entry has to be
        // looked up.
        entry = record.ItemSaveData.Find(offerId);
    }
    (*entry)->PurchasesLeft = purchasesLeft;
}

}  // namespace

RandomShopSaveDataController::RandomShopSaveDataController(
    std::shared_ptr<RandomShopSaveDataCollection> saveData,
    const std::vector<std::shared_ptr<IRandomShopController>>& randomShopControllers)
    : SaveDataController(CheckedSaveData(std::move(saveData))) {
    for (const auto& shop : randomShopControllers) {
        if (!shop) throw Platform::ArgumentNullException("randomShopControllers");
        this->randomShopControllers.Add(shop->Config().Id, shop);
    }
}

RandomShopSaveDataController::~RandomShopSaveDataController() {
    // The shop subscriptions go first, because their handlers hold references into
    // offerSubscriptions.
    disposables.Clear();
    offerSubscriptions.clear();
}

void RandomShopSaveDataController::StoreOffers(IRandomShopController& shop,
                                               RandomShopSaveData& record) {
    // Clearing drops offers no longer shown. It also wipes what the old claim subscriptions wrote
    // during a redraw, when a reused controller's new claims can land under its previous offer's
    // id.
    record.ItemSaveData.Clear();
    for (const auto& offer : shop.Items()) {
        if (!offer || !offer->Config()) continue;
        StorePurchasesLeft(record, offer->Config()->Id, offer->PurchasesLeft().Value());
    }
}

void RandomShopSaveDataController::FollowOffers(IRandomShopController& shop,
                                                const std::shared_ptr<RandomShopSaveData>& record,
                                                OfferSubscriptions& offers) {
    // Offer controllers are pooled, so a subscription kept from the last set would go on storing
    // another offer's claims under the old id.
    offers.subscriptions.Clear();
    for (const auto& offer : shop.Items()) {
        if (!offer || !offer->Config()) continue;
        offers.subscriptions.Add(offer->PurchasesLeft().Subscribe(
            [this, record, id = offer->Config()->Id](const std::int32_t& left) {
                OnSaveDataChanged(left, [&record, &id](std::int32_t value) {
                    StorePurchasesLeft(*record, id, value);
                });
            }));
    }
}

void RandomShopSaveDataController::Initialize() {
    // Starting from nothing lets Initialize run again without subscribing twice.
    disposables.Clear();
    offerSubscriptions.clear();
    RandomShopSaveDataCollection& collection = *SaveData();
    for (std::size_t i = 0; i < randomShopControllers.Count(); ++i) {
        const std::string& id = randomShopControllers.KeyAt(i);
        IRandomShopController& shop = *randomShopControllers.ValueAt(i);
        std::shared_ptr<RandomShopSaveData>* stored = collection.Events.Find(id);
        if (!stored || !*stored) {
            auto created = std::make_shared<RandomShopSaveData>();
            created->Id = id;
            if (stored)
                *stored = created;
            else
                collection.Events.Add(id, created);
            stored = collection.Events.Find(id);
        }
        // Shared with the subscriptions, so a record replaced in the collection cannot dangle.
        std::shared_ptr<RandomShopSaveData> record = *stored;
        // Each set is allocated on its own, so the reference captured below stays valid while the
        // vector grows.
        OfferSubscriptions& offers =
            *offerSubscriptions.emplace_back(std::make_unique<OfferSubscriptions>());
        disposables.Add(shop.OnItemsChanged().Subscribe(
            [this, &shop, record, &offers](const Platform::Rx::Unit&) {
                // The subscriptions move last, once the record holds the new offers.
                StoreOffers(shop, *record);
                Save();
                FollowOffers(shop, record, offers);
            }));
        // The offers already on show were set up before this subscription existed, so they are
        // followed directly.
        FollowOffers(shop, record, offers);
        disposables.Add(
            shop.RerollsWithAdCount().Subscribe([this, record](const std::int32_t& count) {
                OnSaveDataChanged(
                    count, [&record](std::int32_t value) { record->RerollsWithAdCount = value; });
            }));
    }
    SetIsInitialized(true);
}

// Ends the following but leaves the records as they are; Initialize can start it again.
void RandomShopSaveDataController::Dispose() {
    disposables.Clear();
    offerSubscriptions.clear();
    SetIsInitialized(false);
}

}  // namespace Qor::RandomShop
