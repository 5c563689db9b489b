/*
 * Checks how the save controller copies the state of running shops into a save collection. The
 * fixture builds shops from small configs and scripted random numbers, lets the controller follow
 * them, and compares the stored records and the number of change signals. Random numbers have to
 * be queued before the step that draws them, which is making a shop without saved offers or
 * redrawing one. Initialize stores the first state; later claims, redraws and the end of an event
 * reach the records until Dispose.
 */
#include "common/RandomShop/Saving/RandomShopSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/RandomShop/RandomShopController.h"
#include "platform/rx/Disposable.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::RandomShop {
namespace {

using Ads::IRewardedAd;
using Items::SerializableInventoryItemCollection;

// Each offer weighs 1 and so covers one unit of the draw range: with two offers, the scripted
// value 1.5 lands on the second. Offers are free and can be claimed three times, so a claim needs
// neither currency nor an ad, and a fresh record shows x3. Ids are added as given, duplicates
// included.
std::shared_ptr<RandomShopConfig> Shop(std::string id, std::vector<std::string> offers,
                                       std::int32_t itemAmount) {
    auto config = std::make_shared<RandomShopConfig>();
    config->Id = std::move(id);
    config->ItemAmount = itemAmount;
    config->MaxAdRerolls = 2;
    config->RerollCost = SerializableInventoryItemCollection::Parse("gems:1");
    for (const std::string& offerId : offers) {
        auto item = std::make_shared<RandomShopConfig::Item>();
        item->Id = offerId;
        item->Rewards = SerializableInventoryItemCollection::Parse("coin:1");
        item->IsFree = true;
        item->PurchasableAmount = 3;
        item->Weight = 1.0f;
        config->Items.push_back(std::move(item));
    }
    return config;
}

// Shops made here share one inventory, one ad and one random queue, so scripted numbers are used
// up in the order in which the shops are made.
class RandomShopSaveFixture : public ::testing::Test {
protected:
    std::shared_ptr<RandomShopController> MakeShop(std::shared_ptr<RandomShopConfig> config) {
        return std::make_shared<RandomShopController>(
            config, inventory, ad, holder, 0,
            std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>>{}, random);
    }

    // Subscribes before the caller runs Initialize, so the signal that Initialize sends is counted
    // too.
    std::unique_ptr<RandomShopSaveDataController> MakeController(
        std::vector<std::shared_ptr<IRandomShopController>> shops) {
        auto controller = std::make_unique<RandomShopSaveDataController>(collection, shops);
        signals = controller->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { ++signalled; });
        return controller;
    }

    // Writes the stored offers of a shop in stored order, for example "o1=o1x3 o2=o2x3". Key and
    // id are written separately so that a mismatch shows; a missing id becomes "?", and a record
    // without offers gives an empty text. The shop must already have a record.
    std::string Offers(const std::string& shopId) const {
        std::string text;
        const auto& record = *collection->Events.At(shopId);
        for (std::size_t i = 0; i < record.ItemSaveData.Count(); ++i) {
            if (!text.empty()) text += " ";
            const auto& item = *record.ItemSaveData.ValueAt(i);
            text += record.ItemSaveData.KeyAt(i) + "=" + item.Id.value_or("?") + "x" +
                    std::to_string(item.PurchasesLeft);
        }
        return text;
    }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<LiveOpsEvents::Tests::ScriptedRewardedAd> ad =
        std::make_shared<LiveOpsEvents::Tests::ScriptedRewardedAd>();
    std::shared_ptr<RandomShopControllerReactiveAsset> holder =
        std::make_shared<RandomShopControllerReactiveAsset>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::shared_ptr<RandomShopSaveDataCollection> collection =
        std::make_shared<RandomShopSaveDataCollection>();
    Platform::Rx::Disposable signals;
    int signalled = 0;
};

TEST_F(RandomShopSaveFixture, ANewGameGetsOneRecordPerShopWithItsFirstDrawAndOneSignal) {
    // The first two numbers serve shop a: 0 takes o1, which then leaves the draw, so the next 0
    // takes o2. The third serves shop b, where 1.5 lies past p1's unit and takes p2.
    random->Enqueue(0.0f).Enqueue(0.0f).Enqueue(1.5f);
    auto first = MakeShop(Shop("a", {"o1", "o2"}, 2));
    auto second = MakeShop(Shop("b", {"p1", "p2"}, 1));
    auto controller = MakeController({first, second});
    controller->Initialize();
    EXPECT_EQ(signalled, 1);
    EXPECT_TRUE(controller->IsInitialized());
    ASSERT_EQ(collection->Events.Count(), 2u);
    EXPECT_EQ(collection->Events.At("a")->Id, std::optional<std::string>("a"));
    EXPECT_EQ(Offers("a"), "o1=o1x3 o2=o2x3");
    EXPECT_EQ(Offers("b"), "p2=p2x3");
    EXPECT_EQ(collection->Events.At("b")->RerollsWithAdCount, 0);
}

TEST_F(RandomShopSaveFixture, AClaimChangesOnlyItsOfferAndARedrawReplacesTheOffers) {
    random->Enqueue(0.0f).Enqueue(0.0f);
    auto shop = MakeShop(Shop("a", {"o1", "o2", "o3"}, 2));
    auto controller = MakeController({shop});
    controller->Initialize();
    signalled = 0;
    auto claim = shop->Items()[1]->TryClaim();
    EXPECT_TRUE(claim.Result());
    EXPECT_EQ(Offers("a"), "o1=o1x3 o2=o2x2");
    EXPECT_EQ(signalled, 1);

    inventory->Add("gems", BigDouble(1));
    signalled = 0;
    // Three offers of weight 1 span 0 to 3, so 3 takes the last one, o3, and 0 then takes o1. The
    // gem added above pays for this redraw.
    random->Enqueue(3.0f).Enqueue(0.0f);
    shop->Reroll();
    EXPECT_EQ(Offers("a"), "o3=o3x3 o1=o1x3");
    // The reused controller of o2 reports its refill while it is still followed, then the new set
    // signals once and each offer's claims, followed anew, once more.
    EXPECT_EQ(signalled, 4);
    // The old offers' claims are no longer followed.
    signalled = 0;
    auto newClaim = shop->Items()[0]->TryClaim();
    EXPECT_TRUE(newClaim.Result());
    EXPECT_EQ(Offers("a"), "o3=o3x2 o1=o1x3");
    EXPECT_EQ(signalled, 1);
}

TEST_F(RandomShopSaveFixture, AdRerollsAreStoredAndTheEndOfAnEventEmptiesTheOffers) {
    random->Enqueue(0.0f);
    auto shop = MakeShop(Shop("a", {"o1"}, 1));
    auto controller = MakeController({shop});
    controller->Initialize();
    random->Enqueue(0.0f);
    auto reroll = shop->TryRerollWithAd();
    // The redraw waits for the ad, so its result is read only after the ad has finished.
    ad->Finish(IRewardedAd::ShowResult::Success);
    EXPECT_TRUE(reroll.Result());
    EXPECT_EQ(collection->Events.At("a")->RerollsWithAdCount, 1);
    // Ending the event removes the offers but keeps the count of ad redraws, which the relaunched
    // shop below gets back as 1.
    shop->OnEventDisable();
    EXPECT_EQ(Offers("a"), "");

    // The next launch therefore makes a fresh first draw, with the saved ad redraws.
    const auto& saved = *collection->Events.At("a");
    std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>> offers;
    for (std::size_t i = 0; i < saved.ItemSaveData.Count(); ++i)
        offers.push_back(saved.ItemSaveData.ValueAt(i));
    // With no saved offers the new shop has to draw again; the empty queue afterwards shows that
    // this number was used.
    random->Enqueue(0.0f);
    auto relaunched = std::make_shared<RandomShopController>(
        Shop("a", {"o1"}, 1), inventory, ad, holder, saved.RerollsWithAdCount, offers, random);
    EXPECT_EQ(relaunched->Items().size(), 1u);
    EXPECT_EQ(random->Remaining(), 0u);
    EXPECT_EQ(relaunched->RerollsWithAdCount().Value(), 1);
}

TEST_F(RandomShopSaveFixture, DisposeStopsTheSignalsAndUnconfiguredRecordsStay) {
    auto old = std::make_shared<RandomShopSaveData>();
    old->Id = "gone";
    old->RerollsWithAdCount = 4;
    // This record belongs to no shop given to the controller and must come through Initialize and
    // Dispose with its count of 4.
    collection->Events.Add("gone", old);
    random->Enqueue(0.0f);
    auto shop = MakeShop(Shop("a", {"o1"}, 1));
    auto controller = MakeController({shop});
    controller->Initialize();
    controller->Dispose();
    EXPECT_FALSE(controller->IsInitialized());
    signalled = 0;
    // The shop still works after Dispose, so the claim succeeds, but the record stays at 3 because
    // the shop is no longer followed.
    auto claim = shop->Items()[0]->TryClaim();
    EXPECT_TRUE(claim.Result());
    EXPECT_EQ(signalled, 0);
    EXPECT_EQ(Offers("a"), "o1=o1x3");
    EXPECT_EQ(collection->Events.At("gone")->RerollsWithAdCount, 4);
}

TEST_F(RandomShopSaveFixture, TwoShownOffersWithOneIdShareOneEntryHoldingTheLastValue) {
    random->Enqueue(0.0f).Enqueue(0.0f);
    // Entries are keyed by offer id, so both shown offers end up in one entry. It starts at 3 and
    // reads 2 once the first of them is claimed.
    auto shop = MakeShop(Shop("a", {"o1", "o1"}, 2));
    auto controller = MakeController({shop});
    controller->Initialize();
    EXPECT_EQ(Offers("a"), "o1=o1x3");
    auto claim = shop->Items()[0]->TryClaim();
    EXPECT_TRUE(claim.Result());
    EXPECT_EQ(Offers("a"), "o1=o1x2");
}

TEST_F(RandomShopSaveFixture, TwoShopsWithOneIdFailWithTheDuplicateKeyError) {
    random->Enqueue(0.0f).Enqueue(0.0f);
    auto first = MakeShop(Shop("a", {"o1"}, 1));
    auto second = MakeShop(Shop("a", {"o1"}, 1));
    // Duplicate shop ids fail in the constructor already, without a call to Initialize.
    EXPECT_THROW_MESSAGE(RandomShopSaveDataController(collection, {first, second}),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: a");
    EXPECT_EQ(NullArgumentOf([&] { RandomShopSaveDataController(nullptr, {first}); }), "saveData");
}

}  // namespace
}  // namespace Qor::RandomShop
