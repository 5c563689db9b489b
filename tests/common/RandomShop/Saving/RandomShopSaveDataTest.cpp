/*
 * Pins the stored form of the shop save records: the exact bytes of new records, the reading of
 * records with fewer or more members than the current type, and a round trip that keeps the order
 * of the offers.
 */
#include "common/RandomShop/Saving/RandomShopSaveData.h"

#include <gtest/gtest.h>

#include "common/RandomShop/Saving/RandomShopSaveDataCollection.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::RandomShop {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;
using Tests::HexText;

// Exact bytes are compared because a round trip alone would still pass if writer and reader
// changed in step, while existing saves became unreadable.
TEST(RandomShopSaveDataLayout, NewRecords) {
    EXPECT_EQ(HexText(S::Serialize(RandomShopSaveDataCollection{})), "01 04 00 00 00 00");
    EXPECT_EQ(HexText(S::Serialize(RandomShopSaveData{})),
              "03 04 04 04 FF FF FF FF 00 00 00 00 00 00 00 00");
}

TEST(RandomShopSaveDataLayout, TwoStoredMembersLeaveTheRerollsAtZero) {
    const auto read =
        S::Deserialize<RandomShopSaveData>(Hex("02 09 04 FE FF FF FF 01 00 00 00 73 00 00 00 00"));
    EXPECT_EQ(read.Id, std::optional<std::string>("s"));
    EXPECT_EQ(read.RerollsWithAdCount, 0);
}

// The second record proves the skip: it reads as 6 only if the reader has stepped over all the
// extra data of the first one.
TEST(RandomShopSaveDataLayout, AFourthStoredMemberIsSkipped) {
    const auto read = S::Deserialize<std::vector<RandomShopSaveData>>(
        Hex("02 00 00 00 "
            "04 04 04 04 02 FF FF FF FF 00 00 00 00 05 00 00 00 AA BB "
            "03 04 04 04 FF FF FF FF 00 00 00 00 06 00 00 00"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].RerollsWithAdCount, 5);
    EXPECT_EQ(read[1].RerollsWithAdCount, 6);
}

TEST(RandomShopSaveDataLayout, OffersRoundTripInOrder) {
    RandomShopSaveData record;
    record.Id = "shop";
    // o2 is added before o1 so that sorting by key on either side would be noticed.
    for (const char* id : {"o2", "o1"}) {
        auto item = std::make_shared<RandomShopItemSaveData>();
        item->Id = id;
        item->PurchasesLeft = 3;
        record.ItemSaveData.Add(id, item);
    }
    const auto bytes = S::Serialize(record);
    const auto read = S::Deserialize<RandomShopSaveData>(bytes);
    EXPECT_EQ(read.ItemSaveData.KeyAt(0), "o2");
    EXPECT_EQ(read.ItemSaveData.At("o1")->PurchasesLeft, 3);
    EXPECT_EQ(S::Serialize(read), bytes);
}

}  // namespace
}  // namespace Qor::RandomShop
