/*
 * Connects the shop and the offer highlights to four pieces of UI: a hard-currency pack, the
 * ad-free entry, the ad-free pop-up and the highlight bubbles. The three offer presenters look up
 * their offer, hand it with its in-app option to a purchase presenter, and then follow amounts,
 * availability or purchases through ModelSubscriptions(). Their `setUpOffer` remembers the offer
 * already handed over, so a repeated model adds subscriptions without a second SetUp. Callbacks
 * reach their presenter through a WeakRef and test it on each event, because the presenter may be
 * gone by then.
 */
#include "project/Presentation/Shop/ShopOfferPresenters.h"

#include "common/BigNumbers/BigDouble.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/InventoryItem.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/ScreenEffects/IScreenEffect.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Node.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::Shop::Presentation {

namespace {

namespace ShopKit = Qor::Shop;
using OfferPtr = std::shared_ptr<ShopKit::ShopOfferController>;

// The index is a key, not a position: a category with keys 0 and 2 has nothing at 1. Both levels
// are tested before At, so a missing category or index comes back as null, which callers must
// check.
OfferPtr OfferAt(const ShopKit::IShopController& shop, const std::string& categoryId,
                 std::int32_t index) {
    const auto& categories = shop.ShopOffersByCategoryId();
    if (!categories.ContainsKey(categoryId)) return nullptr;
    const auto& offers = categories.At(categoryId);
    if (!offers.ContainsKey(index)) return nullptr;
    return offers.At(index);
}

// Only the front option counts. An offer whose options are a free one and then an in-app one gives
// null.
std::shared_ptr<ShopKit::InAppPurchasePurchaseOption> FirstInAppOption(
    const ShopKit::ShopOfferController& offer) {
    if (offer.PurchaseOptions().empty()) return nullptr;
    return std::dynamic_pointer_cast<ShopKit::InAppPurchasePurchaseOption>(
        offer.PurchaseOptions().front());
}

// The presenter gets the offer once: its SetUp follows the option until the presenter is gone.
void SetUpOption(ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter* presenter,
                 const OfferPtr& offer) {
    // The presenter may be null, but the offer may not: it is dereferenced below, so callers check
    // it first.
    if (presenter == nullptr) return;
    if (auto option = FirstInAppOption(*offer)) presenter->SetUp(offer, std::move(option));
}

// Purchases of one offer only.
Platform::Rx::Observable<ShopKit::ShopOfferPurchase> PurchasesOf(ShopKit::IShopController& shop,
                                                                 const std::string& offerId) {
    // The id is captured by value because the filter outlives this call; a captured reference
    // would dangle.
    return Platform::Rx::Where(shop.OnShopOfferPurchased(),
                               [offerId](const ShopKit::ShopOfferPurchase& bought) {
                                   return bought.Offer && bought.Offer->Id() == offerId;
                               });
}

}  // namespace

void HardCurrencyShopOfferPresenter::OnModelChanged(
    const std::shared_ptr<ShopKit::IShopController>& shop) {
    const OfferPtr offer = OfferAt(*shop, ShopCategories::HardCurrencyOffers, index);
    if (!offer) {
        Platform::Log::Warning(Platform::Format("No hard-currency pack at index {0}.", index));
        return;
    }
    // Offers are compared by pointer, so the same object arriving again skips SetUp, while a new
    // object is set up even if its id is unchanged.
    if (offer != setUpOffer) {
        setUpOffer = offer;
        SetUpOption(inAppPurchasePurchaseOptionPresenter, offer);
    }
    // An offer with no rewards and one whose first reward is of another kind both end as null, so
    // a single check covers them.
    const auto reward = offer->PurchaseRewards().empty()
                            ? nullptr
                            : std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseReward>(
                                  offer->PurchaseRewards().front());
    // The purchase option was set up above, so leaving here costs only the amount text and the
    // flying icons.
    if (!reward) {
        Platform::Log::Warning(Platform::Format(
            "The hard-currency pack {0} has no currency reward first.", offer->Id()));
        return;
    }
    const Platform::Engine::WeakRef<HardCurrencyShopOfferPresenter> self(*this);
    ModelSubscriptions().Add(reward->Amount().Subscribe([self](const BigDouble& amount) {
        if (auto* presenter = self.Get(); presenter && presenter->amountText)
            presenter->amountText->Set(amount, 0);
    }));
    // The callback holds the reward weakly, so the subscription does not keep it alive; once the
    // reward is gone, a purchase flies nothing.
    const std::weak_ptr<ShopKit::CurrencyPurchaseReward> weakReward = reward;
    ModelSubscriptions().Add(
        PurchasesOf(*shop, offer->Id())
            .Subscribe([self, weakReward](const ShopKit::ShopOfferPurchase&) {
                auto* presenter = self.Get();
                const auto bought = weakReward.lock();
                if (!presenter || !bought) return;
                const auto& holder = presenter->flyingIconsController;
                if (!holder || !holder->HasValue() || !holder->Value()) return;
                // The amount is read when the purchase arrives, not when the subscription is made:
                // if it has changed from 100 to 150 in between, 150 is flown.
                const std::string item(ItemIds::Currencies::HardCurrency);
                // The counters map battle points to their icons, and the page
                // has none: the icons burst out of the counter itself.
                holder->Value()->Show(Platform::Vector3{},
                                      Items::InventoryItem(item, item, bought->Amount().Value()));
            }));
}

void NoAdsShopOfferPresenter::OnModelChanged(
    const std::shared_ptr<ShopKit::IShopController>& shop) {
    const OfferPtr offer = OfferAt(*shop, ShopCategories::SpecialOffers, 0);
    // A missing offer and an offer whose first option is not an in-app purchase are treated alike:
    // the entry is hidden.
    const auto option = offer ? FirstInAppOption(*offer) : nullptr;
    if (!option) {
        if (auto* entry = offerObject.Get()) entry->SetActive(false);
        // The flag belongs to the presenter, so the warning is logged once even if the model
        // arrives repeatedly without the offer.
        if (!warned) Platform::Log::Warning("The shop has no ad-free offer.");
        warned = true;
        return;
    }
    if (offer != setUpOffer) {
        setUpOffer = offer;
        SetUpOption(inAppPurchasePurchaseOptionPresenter, offer);
    }
    if (titleText && !offer->DisplayTitle().empty()) titleText->Set(offer->DisplayTitle());
    const Platform::Engine::WeakRef<NoAdsShopOfferPresenter> self(*this);
    // This subscription is the only place here that shows the entry; the code above it can only
    // hide it.
    ModelSubscriptions().Add(option->IsAvailable().Subscribe([self](const bool& available) {
        if (auto* presenter = self.Get())
            if (auto* entry = presenter->offerObject.Get()) entry->SetActive(available);
    }));
}

void NoAdsOfferPopUpPresenter::Unload() const {
    if (sceneLoader && sceneLoader->HasValue() && sceneLoader->Value())
        sceneLoader->Value()->Unload();
}

void NoAdsOfferPopUpPresenter::OnModelChanged(
    const std::shared_ptr<ShopKit::IShopController>& shop) {
    const Platform::Engine::WeakRef<NoAdsOfferPopUpPresenter> self(*this);
    // The close buttons are connected before the offer is looked up. Moved below the early return,
    // they would stay dead when the offer is missing, and the pop-up could not be closed with
    // them.
    for (const auto& button : closeButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                    Platform::Rx::Unit>(live->OnClick(), *this, [self](const Platform::Rx::Unit&) {
                    if (auto* presenter = self.Get()) presenter->Unload();
                }));

    OfferPtr offer;
    const auto& categories = shop->ShopOffersByCategoryId();
    const std::string special(ShopCategories::SpecialOffers);
    // Unlike the shop page's entry, which takes key 0, the pop-up searches the category by id and
    // stops at the first match, passing over null entries.
    if (categories.ContainsKey(special))
        for (const auto& [at, candidate] : categories.At(special))
            if (candidate && candidate->Id() == noAdsOfferId) {
                offer = candidate;
                break;
            }
    if (!offer) {
        Platform::Log::Warning(
            Platform::Format("The shop has no ad-free offer {0}.", noAdsOfferId));
        return;
    }
    // An offer whose first option is not an in-app purchase also gets this far: SetUpOption then
    // does nothing, but purchases of the offer are still followed below.
    if (offer != setUpOffer) {
        setUpOffer = offer;
        SetUpOption(inAppPurchasePurchaseOptionPresenter, offer);
    }
    ModelSubscriptions().Add(
        PurchasesOf(*shop, offer->Id()).Subscribe([self](const ShopKit::ShopOfferPurchase&) {
            auto* presenter = self.Get();
            if (!presenter) return;
            const auto& effect = presenter->celebrateScreenEffect;
            // The effect is started and not awaited, so the unload follows at once. Without an
            // effect only the celebration is skipped.
            if (effect && effect->HasValue() && effect->Value())
                Platform::Tasks::Forget(effect->Value()->Play());
            presenter->Unload();
        }));
}

void HighlightableOffersBubbleCollectionPresenter::Rebuild(IOfferHighlightController& controller) {
    Platform::Engine::Node* bubble = noAdsObject.Get();
    // Hiding comes first because Rebuild runs on each change: an offer that has left the
    // highlights must lose its bubble, and only the walk below shows it again.
    if (bubble) bubble->SetActive(false);
    const auto offers = controller.HighlightedOfferBubbles();
    // Each shown bubble is moved to the front, so walking backwards leaves the siblings in list
    // order: for A, B the walk places B first and then A before it.
    for (auto at = offers.rbegin(); at != offers.rend(); ++at) {
        const auto& offer = *at;
        if (!offer) continue;
        if (dynamic_cast<NoAdsOfferController*>(offer.get()) != nullptr) {
            if (bubble) {
                bubble->SetActive(true);
                bubble->SetAsFirstSibling();
            }
            // This also runs when there is no bubble node, so a missing node is not mistaken for
            // an unsupported offer.
            continue;
        }
        // The exception ends the walk, so offers earlier in the list are not handled.
        throw Platform::InvalidOperationException(
            Platform::Format("Unsupported offer type. {0}", Platform::TypeNameOf(*offer)));
    }
}

void HighlightableOffersBubbleCollectionPresenter::OnModelChanged(
    const std::shared_ptr<IOfferHighlightController>& model) {
    // The first build shows the current highlights, since the subscription below is for later
    // changes. If it throws, no subscription is made.
    Rebuild(*model);
    const Platform::Engine::WeakRef<HighlightableOffersBubbleCollectionPresenter> self(*this);
    // The callback is held by the model's own stream, so a strong pointer here could keep the
    // model alive through itself.
    const std::weak_ptr<IOfferHighlightController> weak = model;
    ModelSubscriptions().Add(
        model->OnHighlightedOfferBubblesChanged().Subscribe([self, weak](Platform::Rx::Unit) {
            auto* presenter = self.Get();
            const auto controller = weak.lock();
            if (presenter && controller) presenter->Rebuild(*controller);
        }));
}

}  // namespace Qor::Falvenor::Shop::Presentation
