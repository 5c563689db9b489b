/*
 * Turns the shop configuration into offers and binds the controllers that sell, record and
 * highlight them. RunInternal gathers the offers in one list, first the currency packs and then,
 * if asked for, the ad-free offer, and moves the list into the shop controller. The save-data
 * controller listens to that shop through a small adapter, and the highlights come last because
 * they collect what is bound by then. The saved game, the in-app purchases and, for the ad-free
 * offer, the scenes must already be in the container.
 */
#include "project/Bootstrapping/BootstrapShop.h"

#include <memory>
#include <string>
#include <vector>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/Inventory/IInventory.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopController.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/Preferences.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/IShopOfferPurchases.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Domain/Shop/ShopSaveDataController.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// The shop's purchases as offer ids, for the shop record.
class ShopOfferPurchases final : public Shop::IShopOfferPurchases {
public:
    explicit ShopOfferPurchases(std::shared_ptr<Qor::Shop::IShopController> shop)
        : shop(std::move(shop)) {}
    // Maps each purchase to its offer's id. A purchase without an offer gives an empty string, so
    // subscribers still receive one value per purchase.
    Platform::Rx::Observable<std::string> OnShopOfferPurchased() override {
        return Platform::Rx::Select(
            shop->OnShopOfferPurchased(), [](const Qor::Shop::ShopOfferPurchase& purchase) {
                return purchase.Offer ? purchase.Offer->Id() : std::string();
            });
    }

private:
    std::shared_ptr<Qor::Shop::IShopController> shop;
};

}  // namespace

// Only records the request; the offer is made when RunInternal next runs, so a call after a run
// does not change the shop already built.
void BootstrapShop::IncludeNoAdsOffer(
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree) {
    includesNoAdsOffer = true;
    this->isAdFree = std::move(isAdFree);
}

void BootstrapShop::InstallNoAdsOffer(
    std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>>& shopOffers) {
    // Checked first so that a missing configuration is reported in these words and not as a failed
    // lookup.
    if (!HasValue<Shop::ShopConfig>())
        throw Platform::InvalidOperationException(
            "The shop has no configuration to take the ad-free offer from.");
    const auto& offer = Get<Shop::ShopConfig>()->NoAdsOffer;
    // A product bound for the offer, else the one the in-app purchases made from the catalogue.
    std::shared_ptr<InAppPurchases::IInAppPurchase> product;
    if (HasValue<InAppPurchases::IInAppPurchase>(offer.Id))
        product = Get<InAppPurchases::IInAppPurchase>(offer.Id);
    else
        product = Get<InAppPurchases::ConsumableInAppPurchase>(offer.Id);

    // Availability is the inverse of the ad-free flag. The second argument supplies the starting
    // value: a player who is already ad-free (true) starts with false, so the offer is not briefly
    // on sale before the first change arrives. Without a flag the property is a constant true.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> available;
    if (isAdFree)
        available = std::make_shared<Platform::Rx::ReadOnlyReactiveProperty<bool>>(
            Platform::Rx::Select(Platform::Rx::Observable<bool>(isAdFree),
                                 [](const bool adFree) { return !adFree; }),
            !isAdFree->Value());
    else
        available = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    // The requirement holds the property itself, so a later change of the ad-free flag reaches the
    // option.
    auto option = std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(
        product, Qor::Shop::RequirementList{
                     std::make_shared<Qor::Shop::BoolPurchaseOptionRequirement>(available)});
    Bind<Qor::Shop::InAppPurchasePurchaseOption>(option, offer.Id);

    // The empty reward list means the shop controller has nothing to hand out for this offer.
    auto controller = std::make_shared<Qor::Shop::ShopOfferController>(
        offer.Id, offer.Title, SpecialOffersCategoryId, 0,
        std::vector<Qor::Shop::ShopOfferController::RewardPointer>{}, option);
    Bind<Qor::Shop::ShopOfferController>(controller, offer.Id);
    // The caller's list must receive the offer before the shop controller is made from it.
    shopOffers.push_back(controller);

    // The option's availability, kept alive with the option.
    const std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> offerAvailable(
        option, &option->IsAvailable());
    // These lookups need the pop-up's loader, the game page, the session provider and the
    // preferences to be bound already. The page's flag is passed on as an observable object, so
    // the controller can follow the page being opened and left.
    Bind<Shop::NoAdsOfferController>(std::make_shared<Shop::NoAdsOfferController>(
        Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::NoAdsOfferPopUp)),
        Get<SessionManagement::ISessionProvider>(),
        Get<SceneManagement::IScene>(std::string(SceneIds::Pages::Game))->ShouldBeLoaded(),
        offerAvailable, Get<Platform::Services::Preferences>()));
}

Platform::Tasks::Task<void> BootstrapShop::RunInternal(Platform::Tasks::CancellationToken) {
    // Looked up before anything is bound, so a missing saved game stops the run with no shop half
    // installed.
    const auto saveData = Get<Saving::GameSaveData>();
    std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>> offers;
    if (HasValue<Shop::ShopConfig>()) {
        const auto config = Get<Shop::ShopConfig>();
        // Fetched on the first pack only, so a configuration without packs does not require an
        // inventory.
        std::shared_ptr<Items::IInventory> inventory;
        // Counts packs in configuration order: the first gets index 0, the second 1. Reordering
        // the configuration therefore changes the index an offer carries.
        std::int32_t index = 0;
        for (const auto& pack : config->HardCurrencyOffers) {
            if (!inventory) inventory = Get<Items::IInventory>();
            // Bound, as the ad-free offer's option is, so that the container initialises it: its
            // availability follows the store's product from then on.
            auto option = Bind<Qor::Shop::InAppPurchasePurchaseOption>(
                std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(
                    Get<InAppPurchases::ConsumableInAppPurchase>(pack.Id)),
                pack.Id);
            // One reward per configured item: a pack listing 100 of one currency and 5 of another
            // gets two entries, both with the pack's id as their source.
            std::vector<Qor::Shop::ShopOfferController::RewardPointer> rewards;
            for (const auto& item : pack.Rewards)
                rewards.push_back(std::make_shared<Qor::Shop::CurrencyPurchaseReward>(
                    inventory, item.UniqueId(), item.Amount(), pack.Id));
            offers.push_back(std::make_shared<Qor::Shop::ShopOfferController>(
                pack.Id, "", HardCurrencyOffersCategoryId, index++, std::move(rewards),
                std::move(option)));
        }
    }
    // Has to stand before the next line, which moves the list away; an offer appended later would
    // not reach the shop.
    if (includesNoAdsOffer) InstallNoAdsOffer(offers);
    auto shop = std::make_shared<Qor::Shop::ShopController>(std::move(offers));
    Bind<Qor::Shop::IShopController>(shop);
    // The adapter and the binding share one shop controller, so the record sees the purchases made
    // through the bound interface.
    Bind<Shop::ShopSaveDataController>(std::make_shared<Shop::ShopSaveDataController>(
        std::make_shared<ShopOfferPurchases>(shop), saveData->ShopSaveData));
    // Collects the highlightable offers bound at this moment, so anything that should be
    // highlighted must be bound above.
    Bind<Shop::IOfferHighlightController>(std::make_shared<Shop::OfferHighlightController>(
        GetAllOfType<Shop::IHighlightableOffer>()));
    return Platform::Tasks::CompletedTask();
}

}  // namespace Qor::Falvenor::Bootstrapping
