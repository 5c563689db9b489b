/*
 * Pins the byte layout of the shop's save record and what reading one back changes in it. Records
 * are either serialized here or written out as hex, then deserialized. Reading makes sure the
 * ad-free key exists: it moves a dotted count to the converted key, keeps a count already there,
 * and otherwise adds the key with 0. A record holding just the counts must still load, with no
 * granted transactions.
 */
#include "project/Domain/Shop/ShopSaveData.h"

#include <gtest/gtest.h>

#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::Falvenor::Shop {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;
using Tests::HexText;

const std::string AdFreeKey =
    ShopSaveData::StripDotsFromOfferId(ShopSaveData::AdFreeOfferProductId);

TEST(ShopSaveDataLayout, OneEntryAndNoGrantedTransactionIsTwentyFourBytes) {
    ShopSaveData record;
    // A fresh record has no ad-free key, so "a" is the one entry written. The total is 3 leading
    // bytes + 17 + 4 = 24.
    record.BoughtCountByOfferId.Add("a", 1);
    // Two members of 17 and 4 bytes: the counts, then the empty map of granted transactions.
    EXPECT_EQ(HexText(S::Serialize(record)),
              "02 11 04 01 00 00 00 FE FF FF FF 01 00 00 00 61 01 00 00 00 00 00 00 00");
}

TEST(ShopSaveDataLayout, ARecordOfTheOneMemberFormReadsWithNoGrantedTransactions) {
    // The same 17 bytes of counts as above, but with one member announced instead of two.
    const auto read = S::Deserialize<ShopSaveData>(
        Hex("01 11 01 00 00 00 FE FF FF FF 01 00 00 00 61 01 00 00 00"));
    EXPECT_EQ(read.BoughtCountByOfferId.At("a"), 1);
    EXPECT_EQ(read.GrantedTransactions.Count(), 0u);
    ShopSaveData granted;
    granted.GrantedTransactions.Add("local-7", "com.qor.falvenor.gems1");
    // Writing and reading the current form must keep both the transaction id and the product it
    // was granted for.
    const auto back = S::Deserialize<ShopSaveData>(S::Serialize(granted));
    EXPECT_EQ(back.GrantedTransactions.At("local-7"), "com.qor.falvenor.gems1");
}

TEST(ShopSaveDataKeys, DotsBecomeDOT) {
    EXPECT_EQ(ShopSaveData::StripDotsFromOfferId("a.b"), "aDOTb");
    // Dots next to each other are replaced one by one, so two dots give DOTDOT.
    EXPECT_EQ(ShopSaveData::StripDotsFromOfferId("..x"), "DOTDOTx");
    EXPECT_EQ(ShopSaveData::StripDotsFromOfferId("plain"), "plain");
    EXPECT_EQ(AdFreeKey, "comDOTqorDOTfalvenorDOTnoads");
}

TEST(ShopSaveDataAfterRead, AddsTheAdFreeKeyWithZero) {
    const auto read = S::Deserialize<ShopSaveData>(
        Hex("01 11 01 00 00 00 FE FF FF FF 01 00 00 00 61 01 00 00 00"));
    // "a" is the stored entry; the second one was added by the read.
    ASSERT_EQ(read.BoughtCountByOfferId.Count(), 2u);
    EXPECT_EQ(read.BoughtCountByOfferId.At("a"), 1);
    EXPECT_EQ(read.BoughtCountByOfferId.At(AdFreeKey), 0);
    // A new record has no such key until it has been written and read once.
    EXPECT_FALSE(ShopSaveData{}.BoughtCountByOfferId.ContainsKey(AdFreeKey));
}

TEST(ShopSaveDataAfterRead, MovesADottedAdFreeCountToItsKey) {
    ShopSaveData older;
    older.BoughtCountByOfferId.Add(std::string(ShopSaveData::AdFreeOfferProductId), 1);
    const auto read = S::Deserialize<ShopSaveData>(S::Serialize(older));
    // A count of 1 shows that the entry was moved: a copy would leave the dotted key beside the
    // converted one.
    EXPECT_EQ(read.BoughtCountByOfferId.Count(), 1u);
    EXPECT_EQ(read.BoughtCountByOfferId.At(AdFreeKey), 1);
    EXPECT_FALSE(read.BoughtCountByOfferId.ContainsKey(ShopSaveData::AdFreeOfferProductId));
}

TEST(ShopSaveDataAfterRead, KeepsAnExistingKeyAndAnAbsentMapBecomesEmpty) {
    ShopSaveData stored;
    stored.BoughtCountByOfferId.Add(AdFreeKey, 4);
    EXPECT_EQ(S::Deserialize<ShopSaveData>(S::Serialize(stored)).BoughtCountByOfferId.At(AdFreeKey),
              4);

    // Here the map itself is absent rather than empty. It must still become a usable map, since
    // the ad-free key is then added to it.
    const auto absent = S::Deserialize<ShopSaveData>(Hex("01 04 FF FF FF FF"));
    EXPECT_EQ(absent.BoughtCountByOfferId.Count(), 1u);
    EXPECT_EQ(absent.BoughtCountByOfferId.At(AdFreeKey), 0);
}

}  // namespace
}  // namespace Qor::Falvenor::Shop
