/*
 * Checks how a table of shops becomes the configuration held by one asset. The asset picks the
 * record with its own id, converts the cells and replaces its offers. A failed import leaves the
 * stored configuration as it was, so several tests import a good table first and a bad one after
 * it. CSV text goes through TableOf, and item collections are compared as short strings made by
 * Text.
 */
#include "common/RandomShop/RandomShopConfigReactiveAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/Table.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::RandomShop {
namespace {

Parsing::Table TableOf(const std::string& text) { return Parsing::ReadCSVTable(text, ""); }

// Joins the items as id:amount with commas, in the collection's own order, so a comparison also
// covers the order. An empty collection gives an empty string.
std::string Text(const Items::SerializableInventoryItemCollection& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += ",";
        text += item.UniqueId() + ":" + item.Amount().ToString();
    }
    return text;
}

constexpr const char* Header =
    "Id,ItemAmount,MaxAdRerolls,RerollCost,Item.Id,Item.Rewards,Item.Cost,Item.IsFree,"
    "Item.RequiresAdWatch,Item.PurchasableAmount,Item.IsGuaranteed,Item.Weight\n";

// Rows with blank shop columns continue the shop above them, so "black" has the three offers a, b
// and c. It stands second so that an import which simply took the first record would be noticed.
const std::string TwoShops = std::string(Header) +
                             "other,1,0,gems:1,x,coin:1,gems:1,false,false,1,false,1\n"
                             "black,3,2,gems:10,a,coin:100,gems:5,false,false,2,true,0.5\n"
                             ",,,,b,gems:2,gems:1,true,false,1,false,3\n"
                             ",,,,c,coin:7,gems:9,false,true,4,false,0";

TEST(RandomShopConfigImport, TakesTheRecordOfTheAssetsOwnIdWithEveryOfferColumn) {
    RandomShopConfigReactiveAsset asset("black");
    asset.Import(TableOf(TwoShops));
    const RandomShopConfig& config = *asset.DefaultConfig();
    EXPECT_EQ(config.Id, "black");
    EXPECT_EQ(config.ItemAmount, 3);
    EXPECT_EQ(config.MaxAdRerolls, 2);
    EXPECT_EQ(Text(config.RerollCost), "gems:10");
    ASSERT_EQ(config.Items.size(), 3u);
    const auto& a = *config.Items[0];
    EXPECT_EQ(a.Id, "a");
    EXPECT_EQ(Text(a.Rewards), "coin:100");
    EXPECT_EQ(Text(a.Cost), "gems:5");
    EXPECT_FALSE(a.IsFree);
    EXPECT_FALSE(a.RequiresAdWatch);
    EXPECT_EQ(a.PurchasableAmount, 2);
    EXPECT_TRUE(a.IsGuaranteed);
    // 0.5 has an exact binary form, so comparing the floats for equality is sound here.
    EXPECT_EQ(a.Weight, 0.5f);
    EXPECT_EQ(Text(config.Items[1]->Rewards), "gems:2");
    EXPECT_TRUE(config.Items[1]->IsFree);
    EXPECT_EQ(config.Items[1]->Weight, 3.0f);
    EXPECT_TRUE(config.Items[2]->RequiresAdWatch);
    EXPECT_EQ(config.Items[2]->PurchasableAmount, 4);
}

TEST(RandomShopConfigImport, ReimportGivesAnEqualConfigurationWithNewOfferObjects) {
    RandomShopConfigReactiveAsset asset("black");
    asset.Import(TableOf(TwoShops));
    const auto config = asset.DefaultConfig();
    // This copy keeps the old offer alive, so the new one cannot get the same address and the
    // inequality below is meaningful.
    const auto firstOffer = config->Items[0];
    asset.Import(TableOf(TwoShops));
    // The configuration object is filled again in place: whoever holds it sees the new values,
    // while a pointer to a single offer still leads to the old one.
    EXPECT_EQ(asset.DefaultConfig(), config);
    ASSERT_EQ(config->Items.size(), 3u);
    EXPECT_NE(config->Items[0], firstOffer);
    EXPECT_EQ(config->Items[0]->Id, "a");
    EXPECT_EQ(Text(config->Items[0]->Rewards), "coin:100");
}

TEST(RandomShopConfigImport, AShopWithoutOfferIdsHasNoOffers) {
    RandomShopConfigReactiveAsset asset("empty");
    // The shop's own columns are filled and the eight offer columns are blank. The blank offer id
    // means no offer, not an offer with an empty id.
    asset.Import(TableOf(std::string(Header) + "empty,2,0,gems:1,,,,,,,,"));
    EXPECT_EQ(asset.DefaultConfig()->ItemAmount, 2);
    EXPECT_TRUE(asset.DefaultConfig()->Items.empty());
}

TEST(RandomShopConfigImport, OffersTheTableNoLongerListsDisappear) {
    RandomShopConfigReactiveAsset asset("black");
    asset.Import(TableOf(TwoShops));
    // The second table lists only c, and the list shrinks from three offers to one, because an
    // import replaces the offers and does not merge them.
    asset.Import(
        TableOf(std::string(Header) + "black,3,2,gems:10,c,coin:7,gems:9,false,true,4,false,0"));
    ASSERT_EQ(asset.DefaultConfig()->Items.size(), 1u);
    EXPECT_EQ(asset.DefaultConfig()->Items[0]->Id, "c");
}

TEST(RandomShopConfigImport, AMissingShopFailsWithTheLookupErrorAndWritesNothing) {
    RandomShopConfigReactiveAsset asset("missing");
    EXPECT_THROW_MESSAGE(asset.Import(TableOf(TwoShops)), Platform::KeyNotFoundException,
                         "The given key 'missing' was not present in the dictionary.");
    // No configuration exists until an import succeeds, so the failed lookup leaves the pointer
    // null.
    EXPECT_EQ(asset.DefaultConfig(), nullptr);
}

TEST(RandomShopConfigImport, ARepeatedOfferIdFailsAndKeepsTheStoredConfiguration) {
    RandomShopConfigReactiveAsset asset("black");
    asset.Import(TableOf(TwoShops));
    EXPECT_THROW(asset.Import(TableOf(std::string(Header) +
                                      "black,5,2,gems:10,a,coin:1,gems:5,false,false,2,true,1\n"
                                      ",,,,a,coin:1,gems:1,true,false,1,false,3")),
                 Platform::ArgumentException);
    // The rejected table had 5 in this column. Finding 3 shows that the shop's own fields are not
    // written before its offers have been accepted.
    EXPECT_EQ(asset.DefaultConfig()->ItemAmount, 3);
    EXPECT_EQ(asset.DefaultConfig()->Items.size(), 3u);
}

TEST(RandomShopConfigImport, ACellThatDoesNotConvertLeavesTheConfigurationAsItWas) {
    RandomShopConfigReactiveAsset asset("black");
    asset.Import(TableOf(TwoShops));
    // The word "many" stands in the column for PurchasableAmount, after the 9 for ItemAmount has
    // been read. Neither value may reach the stored configuration.
    EXPECT_ANY_THROW(asset.Import(TableOf(
        std::string(Header) + "black,9,2,gems:10,a,coin:1,gems:5,false,false,many,true,1")));
    EXPECT_EQ(asset.DefaultConfig()->ItemAmount, 3);
    EXPECT_EQ(asset.DefaultConfig()->Items[0]->PurchasableAmount, 2);
}

}  // namespace
}  // namespace Qor::RandomShop
