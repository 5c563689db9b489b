/*
 * Runs the shop through drawing, paid and ad redraws, restoring saved offers, event hooks and
 * claims. Random values are queued beforehand and used up by each draw, so a test fixes which
 * offers appear; this has to happen before construction, because the constructor draws unless
 * saved offers can be restored. Ads stay pending until the test finishes them. Results are read
 * from the shown offers, the change counter and the inventory log.
 */
#include "common/RandomShop/RandomShopController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "platform/rx/Disposable.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::RandomShop {
namespace {

using Ads::IRewardedAd;
using Items::SerializableInventoryItemCollection;

// A short form of an offer for brace lists. The values go by position: id, weight, guaranteed,
// free, ad, claims.
struct Offer {
    std::string id;
    float weight = 1.0f;
    bool guaranteed = false;
    bool free = false;
    bool ad = false;
    std::int32_t claims = 1;
};

std::shared_ptr<RandomShopConfig> Shop(std::vector<Offer> offers, std::int32_t itemAmount,
                                       std::int32_t maxAdRerolls = 1) {
    auto config = std::make_shared<RandomShopConfig>();
    config->Id = "black";
    config->ItemAmount = itemAmount;
    config->MaxAdRerolls = maxAdRerolls;
    config->RerollCost = SerializableInventoryItemCollection::Parse("gems:10");
    for (const Offer& o : offers) {
        auto item = std::make_shared<RandomShopConfig::Item>();
        item->Id = o.id;
        // The reward amount is the id without its first letter, so o3 pays coin:3 and the
        // inventory log shows which offer was claimed. Ids therefore need a letter followed by a
        // number.
        item->Rewards = SerializableInventoryItemCollection::Parse("coin:" + o.id.substr(1));
        item->Cost = SerializableInventoryItemCollection::Parse("gems:5");
        item->IsFree = o.free;
        item->RequiresAdWatch = o.ad;
        item->PurchasableAmount = o.claims;
        item->IsGuaranteed = o.guaranteed;
        item->Weight = o.weight;
        config->Items.push_back(std::move(item));
    }
    return config;
}

class RandomShopFixture : public ::testing::Test {
protected:
    std::shared_ptr<RandomShopController> Make(
        std::shared_ptr<RandomShopConfig> config, std::int32_t adRerolls = 0,
        std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>> saved = {}) {
        auto shop = std::make_shared<RandomShopController>(config, inventory, ad, holder, adRerolls,
                                                           saved, random);
        // Subscribed after the constructor has drawn, so the first draw is not counted. Tests set
        // the counter to 0 before the step they measure.
        changes =
            shop->OnItemsChanged().Subscribe([this](const Platform::Rx::Unit&) { ++changed; });
        return shop;
    }

    // Lists the offers in shown order with the claims left, such as "o1x2 o3x1". It reads each
    // item's configuration, which a controller returned to the pool no longer has.
    static std::string Shown(const RandomShopController& shop) {
        std::string text;
        for (const auto& item : shop.Items()) {
            if (!text.empty()) text += " ";
            text += item->Config()->Id + "x" + std::to_string(item->PurchasesLeft().Value());
        }
        return text;
    }

    static std::shared_ptr<IReadOnlyRandomShopItemSaveData> Saved(std::string id,
                                                                  std::int32_t left) {
        auto record = std::make_shared<RandomShopItemSaveData>();
        record->Id = std::move(id);
        record->PurchasesLeft = left;
        return record;
    }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    // The log takes a reference to the inventory, so the inventory has to be declared before it.
    LiveOpsEvents::Tests::InventoryLog log{*inventory};
    std::shared_ptr<LiveOpsEvents::Tests::ScriptedRewardedAd> ad =
        std::make_shared<LiveOpsEvents::Tests::ScriptedRewardedAd>();
    std::shared_ptr<RandomShopControllerReactiveAsset> holder =
        std::make_shared<RandomShopControllerReactiveAsset>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    Platform::Rx::Disposable changes;
    int changed = 0;
};

TEST_F(RandomShopFixture, FirstDrawShowsGuaranteedOffersThenDrawsByRunningWeight) {
    // Weights left after the guaranteed o1: o2 1, o3 2, o4 3 (total 6).
    random->Enqueue(2.5f).Enqueue(0.5f);
    auto shop = Make(Shop({{"o1", 9, true, false, false, 2}, {"o2", 1}, {"o3", 2}, {"o4", 3}}, 3));
    // r 2.5 passes o2 (1) and ends in o3 (3); then o3 is out and r 0.5 takes o2.
    EXPECT_EQ(Shown(*shop), "o1x2 o3x1 o2x1");
    // Exactly two values were used for three places: the guaranteed offer costs no draw. Its
    // weight of 9 is left out of the total, or 2.5 would have ended in o1.
    EXPECT_EQ(random->Remaining(), 0u);
}

struct DrawCase {
    const char* name;
    std::vector<Offer> offers;
    std::int32_t itemAmount;
    std::vector<float> draws;
    const char* shown;
};

// Joins the fixture with the parameter interface, so the table rows can use Make and Shown like
// the single tests.
class RandomShopDraw : public RandomShopFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomShopDraw, ShowsTheExpectedOffers) {
    const DrawCase& c = GetParam();
    // Queued before Make, which already consumes them in the constructor.
    for (float r : c.draws) random->Enqueue(r);
    auto shop = Make(Shop(c.offers, c.itemAmount));
    EXPECT_EQ(Shown(*shop), c.shown);
    EXPECT_EQ(random->Remaining(), 0u);
}

// Three guaranteed offers are all shown although there are two places. With two offers for five
// places, 2.0 passes o1 and ends in o2 at the full total, then 0.0 takes o1, and drawing stops. An
// offer is taken when the value is not above the running weight: 1.0 is still o1, and with all
// weights at zero a 0.0 takes the first offer left.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomShopDraw,
    ::testing::Values(
        DrawCase{"MoreGuaranteedThanPlaces",
                 {{"o1", 1, true}, {"o2", 1, true}, {"o3", 1, true}, {"o4", 1}},
                 2,
                 {},
                 "o1x1 o2x1 o3x1"},
        DrawCase{"FewerDrawableThanPlaces", {{"o1", 1}, {"o2", 1}}, 5, {2.0f, 0.0f}, "o2x1 o1x1"},
        DrawCase{"AllWeightsZeroTakeInConfiguredOrder",
                 {{"o1", 0}, {"o2", 0}, {"o3", 0}},
                 2,
                 {0.0f, 0.0f},
                 "o1x1 o2x1"},
        DrawCase{"ATieGoesToTheEarlierOffer", {{"o1", 1}, {"o2", 1}}, 1, {1.0f}, "o1x1"},
        DrawCase{"NoOffers", {}, 3, {}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(RandomShopFixture, ARerollDrawsFromEveryOfferAndCanLeaveTheGuaranteedOneOut) {
    // The first draw shows the guaranteed o1 and has no place left to draw.
    auto shop = Make(Shop({{"o1", 1, true}, {"o2", 1}}, 1));
    EXPECT_EQ(Shown(*shop), "o1x1");
    inventory->Add("gems", BigDouble(25));
    log.entries.clear();
    changed = 0;
    // Both offers are in the pool (total 2): 1.5 passes o1 and takes o2.
    random->Enqueue(1.5f);
    shop->Reroll();
    EXPECT_EQ(Shown(*shop), "o2x1");
    EXPECT_EQ(changed, 1);
    // A minus entry shows the balance left, not the price: 25 gems less the cost of 10 gives 15.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"-gems:15@random_shop_reroll"}));
    // The price is the same for every paid redraw, and paid redraws are not counted.
    random->Enqueue(0.5f);
    shop->Reroll();
    EXPECT_EQ(Shown(*shop), "o1x1");
    // The second redraw takes 15 down to 5, which is below the price of 10, so the next one is no
    // longer affordable.
    EXPECT_EQ(inventory->GetItemAmount("gems").Value().ToString(), "5");
    EXPECT_FALSE(shop->CanAffordReroll().Value());
    EXPECT_EQ(shop->RerollsWithAdCount().Value(), 0);
    EXPECT_EQ(random->Remaining(), 0u);
}

TEST_F(RandomShopFixture, AnUnaffordableRerollChangesNothing) {
    random->Enqueue(0.0f);
    auto shop = Make(Shop({{"o1", 1}, {"o2", 1}}, 1));
    inventory->Add("gems", BigDouble(9));
    EXPECT_FALSE(shop->CanAffordReroll().Value());
    changed = 0;
    // With 9 gems against a price of 10 the call returns quietly: no draw, no change signal and no
    // gems taken.
    shop->Reroll();
    EXPECT_EQ(Shown(*shop), "o1x1");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(inventory->GetItemAmount("gems").Value().ToString(), "9");
    inventory->Add("gems", BigDouble(1));
    // A balance equal to the price is enough, and the value follows the inventory without any call
    // to the shop.
    EXPECT_TRUE(shop->CanAffordReroll().Value());
}

TEST_F(RandomShopFixture, AdRerollsAreCountedAndLimited) {
    random->Enqueue(0.0f);
    auto shop = Make(Shop({{"o1", 1}, {"o2", 1}}, 1, 1));
    EXPECT_TRUE(shop->CanRerollWithAd().Value());
    auto failed = shop->TryRerollWithAd();
    // The redraw waits for the ad. After a failed one it gives false and uses up none of the
    // allowed ad rerolls.
    ad->Finish(IRewardedAd::ShowResult::Failure);
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(shop->RerollsWithAdCount().Value(), 0);

    // Both offers weigh 1, so 2.0 passes o1 and ends in o2, which makes the redraw visible.
    random->Enqueue(2.0f);
    changed = 0;
    auto watched = shop->TryRerollWithAd();
    ad->Finish(IRewardedAd::ShowResult::Success);
    ASSERT_TRUE(watched.IsCompletedSuccessfully());
    EXPECT_TRUE(watched.Result());
    EXPECT_EQ(Shown(*shop), "o2x1");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(shop->RerollsWithAdCount().Value(), 1);
    EXPECT_FALSE(shop->CanRerollWithAd().Value());

    auto refused = shop->TryRerollWithAd();
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_FALSE(refused.Result());
    // The two shows are the failed and the watched ad. At the limit the call is refused before an
    // ad is started, so nobody watches one for nothing.
    EXPECT_EQ(ad->shows, 2);

    // A restarted event also draws again, so it needs a value of its own besides clearing the ad
    // count.
    random->Enqueue(0.0f);
    shop->OnEventRestarted();
    EXPECT_EQ(shop->RerollsWithAdCount().Value(), 0);
    EXPECT_TRUE(shop->CanRerollWithAd().Value());
}

TEST_F(RandomShopFixture, NoAdRerollsWhenTheMaximumIsZero) {
    random->Enqueue(0.0f);
    auto shop = Make(Shop({{"o1", 1}}, 1, 0));
    auto refused = shop->TryRerollWithAd();
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_FALSE(refused.Result());
    // The limit is checked before the ad, so a maximum of 0 never starts one.
    EXPECT_EQ(ad->shows, 0);
}

TEST_F(RandomShopFixture, SavedOffersAreRestoredWithoutAChangeAndUnknownOnesDropped) {
    int early = 0;
    auto config = Shop({{"o1", 1}, {"o2", 1, false, false, false, 3}}, 2);
    // No random value is queued, because restoring takes the place of the draw. The saved order is
    // kept, and the saved 0 claims for o2 win over its configured 3. An offer with no claims left
    // stays visible but cannot be claimed.
    auto shop = std::make_shared<RandomShopController>(
        config, inventory, ad, holder, 1,
        std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>>{
            Saved("gone", 4), Saved("o2", 0), Saved("o1", 1)},
        random);
    auto sub = shop->OnItemsChanged().Subscribe([&](const Platform::Rx::Unit&) { ++early; });
    EXPECT_EQ(Shown(*shop), "o2x0 o1x1");
    EXPECT_EQ(shop->RerollsWithAdCount().Value(), 1);
    EXPECT_FALSE(shop->Items()[0]->CanClaim().Value());
    EXPECT_EQ(early, 0);
}

TEST_F(RandomShopFixture, WhenNoSavedOfferIsLeftTheShopDraws) {
    random->Enqueue(0.0f);
    // The only saved id is not in the configuration, so nothing can be restored and the queued
    // value is used for a normal first draw.
    auto shop = Make(Shop({{"o1", 1}}, 1), 0, {Saved("gone", 2)});
    EXPECT_EQ(Shown(*shop), "o1x1");
}

TEST_F(RandomShopFixture, EventHooksSetTheHolderEmptyTheOffersAndRedrawWithPooledControllers) {
    random->Enqueue(0.0f).Enqueue(0.0f);
    auto shop = Make(Shop({{"o1", 1}, {"o2", 1}}, 2));
    EXPECT_EQ(Shown(*shop), "o1x1 o2x1");
    // Clears the holder first, so that the value found below can only come from OnEventEnable.
    holder->ResetValue();
    shop->OnEventEnable();
    EXPECT_EQ(holder->Value(), std::static_pointer_cast<IRandomShopController>(shop));
    const auto first = shop->Items()[0];
    changed = 0;
    shop->OnEventDisable();
    EXPECT_EQ(Shown(*shop), "");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(shop->PooledCount(), 2u);
    // A controller sent back to the pool loses its configuration, and anyone still holding it
    // finds it unclaimable.
    EXPECT_EQ(first->Config(), nullptr);
    EXPECT_FALSE(first->CanClaim().Value());
    EXPECT_EQ(holder->Value(), std::static_pointer_cast<IRandomShopController>(shop));
    // 1.5 passes o1 and takes o2, then 0.0 takes o1. The pool gives back the last returned
    // controller first, so the one that showed o1 fills the second place. A kept pointer may
    // therefore stand for another offer after a redraw.
    random->Enqueue(1.5f).Enqueue(0.0f);
    shop->OnEventRestarted();
    EXPECT_EQ(Shown(*shop), "o2x1 o1x1");
    EXPECT_EQ(shop->PooledCount(), 0u);
    // The idle controllers are reused, the last one returned first.
    EXPECT_EQ(shop->Items()[1], first);
}

TEST_F(RandomShopFixture, OffersAreClaimedFreeByAdOrForTheirCost) {
    random->Enqueue(0.0f).Enqueue(0.0f).Enqueue(0.0f).Enqueue(0.0f);
    // Zero draws take o1, o2 and o3 in configured order and fill the three places. They cover a
    // free offer, one paid by an ad and one paid in gems.
    auto shop = Make(Shop({{"o1", 1, false, true, true, 1},
                           {"o2", 1, false, false, true, 1},
                           {"o3", 1, false, false, false, 2},
                           {"o4", 0}},
                          3));
    auto items = shop->Items();
    ASSERT_EQ(items.size(), 3u);

    auto free = items[0]->TryClaim();
    ASSERT_TRUE(free.IsCompletedSuccessfully());
    EXPECT_TRUE(free.Result());
    // The offer is marked both free and ad-bound; free wins, so no ad is shown.
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(items[0]->PurchasesLeft().Value(), 0);
    EXPECT_FALSE(items[0]->CanClaim().Value());
    auto again = items[0]->TryClaim();
    EXPECT_FALSE(again.Result());

    auto byAd = items[1]->TryClaim();
    // The claim stays open, and nothing is granted, until the ad has finished.
    EXPECT_FALSE(byAd.IsCompleted());
    ad->Finish(IRewardedAd::ShowResult::Success);
    ASSERT_TRUE(byAd.IsCompletedSuccessfully());
    EXPECT_TRUE(byAd.Result());

    EXPECT_FALSE(items[2]->CanClaim().Value());
    auto unaffordable = items[2]->TryClaim();
    EXPECT_FALSE(unaffordable.Result());
    inventory->Add("gems", BigDouble(5));
    EXPECT_TRUE(items[2]->CanClaim().Value());
    auto paid = items[2]->TryClaim();
    EXPECT_TRUE(paid.Result());
    // One claim of two is left, but the gems are spent, so the offer is unclaimable for lack of
    // money and not for lack of claims.
    EXPECT_EQ(items[2]->PurchasesLeft().Value(), 1);
    EXPECT_FALSE(items[2]->CanClaim().Value());
    // Plus entries show the amount added, minus entries the balance left, so the cost of 5 out of
    // 5 appears as 0. The cost is taken before the reward is given. The gems entry without a
    // reason is the test's own Add.
    EXPECT_EQ(log.entries, (std::vector<std::string>{
                               "+coin:1@random_shop_offer", "+coin:2@random_shop_offer", "+gems:5@",
                               "-gems:0@random_shop_offer", "+coin:3@random_shop_offer"}));
}

TEST_F(RandomShopFixture, AnAdClaimForAnOfferRemovedMeanwhileGrantsNothing) {
    random->Enqueue(0.0f);
    auto shop = Make(Shop({{"o1", 1, false, false, true, 1}}, 1));
    const auto item = shop->Items()[0];
    auto claim = item->TryClaim();
    // Takes the offer away while its ad is still running. The claim has to notice this when the ad
    // ends: it gives false and adds nothing to the inventory.
    shop->OnEventDisable();
    ad->Finish(IRewardedAd::ShowResult::Success);
    ASSERT_TRUE(claim.IsCompletedSuccessfully());
    EXPECT_FALSE(claim.Result());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(RandomShopFixture, MissingArgumentsAreNamed) {
    // With no places to fill, the configuration asks for no draw, so no random value has to be
    // queued.
    auto config = Shop({{"o1", 1}}, 0);
    const std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>> none;
    EXPECT_EQ(NullArgumentOf(
                  [&] { RandomShopController(nullptr, inventory, ad, holder, 0, none, random); }),
              "config");
    EXPECT_EQ(NullArgumentOf(
                  [&] { RandomShopController(config, inventory, ad, holder, 0, none, nullptr); }),
              "random");
}

}  // namespace
}  // namespace Qor::RandomShop
