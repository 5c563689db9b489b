/*
 * Checks how a whole save game is turned into bytes and back, and how its records are created,
 * shared and replaced. The round-trip tests build one fully populated game, write it, read it and
 * write it again, so that a difference shows up as unequal bytes. Further tests feed in handmade
 * or altered bytes: fewer members, an additional member, absent records, no data and a repeated
 * key. The last ones work on objects in memory, where the records are held by shared pointers and
 * may be null until CreateIfNull has run.
 */
#include "project/Domain/Saving/GameSaveData.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/serialization/JsonCodec.h"
#include "tests/platform/serialization/HexBytes.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Saving {
namespace {

namespace S = Platform::Serialization;
using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Tests::Hex;
using Tests::HexText;

// A saved game with every record present and holding something.
std::shared_ptr<GameSaveData> FullSaveGame() {
    // Each call builds a new object graph out of fixed values, so two calls give equal games that
    // share no records. CreateIfNull has to come first, because the lines after it dereference the
    // records without a check.
    auto game = std::make_shared<GameSaveData>();
    game->CreateIfNull();

    auto& meta = *game->MetaSaveData;
    // A new meta record starts with a random GUID. The fixed id replaces it, so that the content
    // is the same on each call.
    meta.SDKUserId = "4c1f0a52-7d3e-4b8a-9f21-0c6d5e4b3a29";
    meta.FirstSessionTimestamp = DateTimeOffset(2025, 1, 2, 3, 4, 5, TimeSpan(1, 0, 0));
    meta.LastSessionTimestamp = DateTimeOffset(2025, 2, 3, 4, 5, 6, TimeSpan(-5, -30, 0));
    meta.FirstSessionAppVersion = "0.1.0";
    meta.LastSaveAppVersion = "0.2.0";
    meta.LastSaveTimestamp = DateTimeOffset(2025, 2, 3, 5, 0, 0, TimeSpan::Zero);
    meta.SessionCount = 12;
    meta.TotalPlaytimeSeconds = 3600.25;
    meta.UnvalidatedIAPSpend = 1.98;
    // The two purchases differ only in the minute of their timestamp (10:00 and 10:01), and their
    // prices add up to the 1.98 set above.
    for (int i = 0; i < 2; ++i) {
        auto purchase = std::make_shared<UnvalidatedPurchaseSaveData>();
        purchase->ProductId = "gems.small";
        purchase->SpentLocalizedCurrency = 0.99;
        purchase->CurrencyCode = "EUR";
        purchase->PurchaseTimestamp = DateTimeOffset(2025, 2, 1, 10, i, 0, TimeSpan(2, 0, 0));
        meta.UnvalidatedPurchases.push_back(purchase);
    }
    meta.TotalAdsWatchedCount = 8;

    // Offer ids are stored with their dots replaced by "DOT": the product "gems.small" is counted
    // under "gemsDOTsmall".
    game->ShopSaveData->BoughtCountByOfferId.Add("gemsDOTsmall", 2);
    game->ShopSaveData->BoughtCountByOfferId.Add(
        Shop::ShopSaveData::StripDotsFromOfferId(Shop::ShopSaveData::AdFreeOfferProductId), 0);
    game->IdleIncomeSaveData->LastClaimedTime = DateTimeOffset(2025, 2, 3, 4, 0, 0, TimeSpan::Zero);
    // Mantissa and exponent, 1.25e40: an amount far beyond 64-bit integers. Together with a plain
    // number and a zero it covers three kinds of amount.
    game->InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(1.25, 40));
    game->InventorySaveData->ItemAmountsPerUniqueId.Add("hard-currency", BigDouble(150.0));
    game->InventorySaveData->ItemAmountsPerUniqueId.Add("gear-chest-keys", BigDouble::Zero);
    game->DailyLoginRewardsSaveData->CurrentRewardIndex = 3;
    game->DailyLoginRewardsSaveData->LastClaimedDate =
        DateTimeOffset(2025, 2, 2, 9, 0, 0, TimeSpan(1, 0, 0));
    game->LevelUpgradesSaveData->LevelsPerId.Add("damage", 4);
    game->LiveOpsEventsSaveData->CurrentRestartCycleIndexByEventId.Add("wheel-weekly", 7);
    game->LuckyDrawSaveData->ClaimedSlotsSinceLastEventStartById.Add("draw", {2, 0, 4});

    auto pass = std::make_shared<BattlePass::BattlePassSaveData>();
    pass->Id = "bp";
    pass->UnlockedTracks = {0, 1};
    pass->ClaimedItems = {BattlePass::ClaimedItem{1, 3}};
    pass->Progress = 120;
    auto quest = std::make_shared<Quests::QuestSaveData>();
    quest->State = Quests::QuestState::Collected;
    quest->Progress = BigNumbers::PackedBigDouble(2.5, 1);
    pass->QuestSaveData.Add("kill-100", quest);
    // A default quest beside the collected one, so that an untouched entry has to survive the
    // round trip as well.
    pass->QuestSaveData.Add("tap-50", std::make_shared<Quests::QuestSaveData>());
    pass->LastDailyQuestReset = DateTimeOffset(2025, 2, 3, 0, 0, 0, TimeSpan(1, 0, 0));
    pass->RepeatableRewardClaimedCount = 2;
    game->BattlePassSaveDataCollection->Items.Add("bp", pass);

    auto shop = std::make_shared<RandomShop::RandomShopSaveData>();
    shop->Id = "random";
    auto offer = std::make_shared<RandomShop::RandomShopItemSaveData>();
    offer->Id = "offer-1";
    offer->PurchasesLeft = 1;
    shop->ItemSaveData.Add("offer-1", offer);
    shop->RerollsWithAdCount = 1;
    game->RandomShopSaveDataCollection->Events.Add("random", shop);

    game->LuckyWheelSaveData->AdSpinCountById.Add("wheel", 1);
    game->LuckyWheelSaveData->FreeSpinCountById.Add("wheel", 2);
    // A key outside the basic plane: two UTF-16 units for one character.
    game->NotificationBadgeSaveData->PingedNotificationBadges.Add("GearKeysAvailable");
    // "gift-" takes five bytes and the last character four, so this text has 9 UTF-8 bytes but 7
    // UTF-16 units. A writer that mixed up the two counts would pass with plain ASCII keys and
    // fail here.
    game->NotificationBadgeSaveData->PingedNotificationBadges.Add("gift-\xF0\x9F\x8E\x81");
    return game;
}

TEST(GameSaveDataFile, AllThirteenRecordsRoundTripToTheSameBytes) {
    const auto bytes = S::Serialize(FullSaveGame());
    // The first byte of a record is its member count.
    EXPECT_EQ(bytes[0], 13);
    const auto read = S::Deserialize<std::shared_ptr<GameSaveData>>(bytes);
    ASSERT_TRUE(read);
    // Equal bytes show that reading loses nothing that was written. They would also be equal if
    // the writer left a value out both times, which is why the checks below look at single values.
    EXPECT_EQ(S::Serialize(read), bytes);

    EXPECT_EQ(read->MetaSaveData->UnvalidatedPurchases.size(), 2u);
    EXPECT_EQ(read->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(1.25, 40));
    EXPECT_EQ(
        read->BattlePassSaveDataCollection->Items.At("bp")->QuestSaveData.At("kill-100")->Progress,
        BigNumbers::PackedBigDouble(2.5, 1));
    EXPECT_EQ(read->NotificationBadgeSaveData->PingedNotificationBadges.At(1),
              "gift-\xF0\x9F\x8E\x81");
    // This timestamp has an offset of -05:30, which must come back along with the instant, hence
    // EqualsExact.
    EXPECT_TRUE(read->MetaSaveData->LastSessionTimestamp.EqualsExact(
        FullSaveGame()->MetaSaveData->LastSessionTimestamp));
}

TEST(GameSaveDataFile, TheJsonFormRoundTripsToo) {
    const auto game = FullSaveGame();
    const auto json = S::ToJson(game);
    const auto read = S::FromJson<std::shared_ptr<GameSaveData>>(json);
    // The binary form serves as the yardstick here: both games are written as bytes, which
    // compares their full content without a member-by-member check.
    EXPECT_EQ(S::Serialize(read), S::Serialize(game));
}

TEST(GameSaveDataFile, ANewSaveGameWritesEveryRecordEmpty) {
    GameSaveData game;
    game.CreateIfNull();
    // A one-character id keeps the meta record at 115 bytes, so its length fits the single header
    // byte expected below. It also makes the size independent of the generated GUID.
    game.MetaSaveData->SDKUserId = "x";
    const auto bytes = S::Serialize(game);
    // Header: 13 members; bool 1, meta, shop 11, idle 18, inventory 6, daily 23, upgrades 6,
    // live-ops 6, draw 6, battle pass 6, random shop 6, wheel 12, badges 6.
    EXPECT_EQ(HexText(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 14)),
              "0D 01 " +
                  HexText({static_cast<std::uint8_t>(S::Serialize(*game.MetaSaveData).size())}) +
                  " 0B 12 06 17 06 06 06 06 06 0C 06");
}

TEST(GameSaveDataFile, AFileFromAVersionWithFewerMembersLoads) {
    // Two members: the flag and an absent meta record.
    auto read = S::Deserialize<std::shared_ptr<GameSaveData>>(Hex("02 01 01 01 FF"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ForceOverwriteLocalSaveGame);
    EXPECT_EQ(read->MetaSaveData, nullptr);
    EXPECT_EQ(read->NotificationBadgeSaveData, nullptr);
    // Members that the data did not reach are null after reading, so CreateIfNull has to run
    // before the records are used. It leaves the flag as it was read.
    read->CreateIfNull();
    EXPECT_NE(read->MetaSaveData, nullptr);
    EXPECT_NE(read->NotificationBadgeSaveData, nullptr);
    EXPECT_TRUE(read->ForceOverwriteLocalSaveGame);
}

TEST(GameSaveDataFile, MembersBeyondTheThirteenAreSkipped) {
    GameSaveData game;
    game.CreateIfNull();
    std::vector<std::uint8_t> bytes = S::Serialize(game);
    // Append a fourteenth member of three bytes: count 14, one more length, three more bytes.
    std::vector<std::uint8_t> longer = {14};
    std::size_t headerEnd = 1;
    {
        // The lengths are walked with the reader instead of assuming one byte each, since the meta
        // record holds a full GUID here and its length may need more than one byte.
        S::BinaryReader reader(bytes);
        reader.ReadByte();
        for (int i = 0; i < 13; ++i) reader.ReadLength();
        headerEnd = reader.Offset();
    }
    longer.insert(longer.end(), bytes.begin() + 1,
                  bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    // The new length goes behind the 13 old ones and its three data bytes go behind all the old
    // data, so header and data stay in the same order.
    longer.push_back(3);
    longer.insert(longer.end(), bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd),
                  bytes.end());
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});

    const auto read = S::Deserialize<std::shared_ptr<GameSaveData>>(longer);
    ASSERT_TRUE(read);
    // The reference takes the same way through reading and writing, so only the appended member
    // could cause a difference.
    EXPECT_EQ(S::Serialize(read),
              S::Serialize(S::Deserialize<std::shared_ptr<GameSaveData>>(bytes)));
}

TEST(GameSaveDataFile, ARecordStoredAsFFIsAbsentAndCreateIfNullReplacesIt) {
    GameSaveData game;
    game.CreateIfNull();
    // A null record is still written as a member, so the ones after it keep their places.
    game.InventorySaveData = nullptr;
    auto read = S::Deserialize<std::shared_ptr<GameSaveData>>(S::Serialize(game));
    EXPECT_EQ(read->InventorySaveData, nullptr);
    read->CreateIfNull();
    ASSERT_NE(read->InventorySaveData, nullptr);
    EXPECT_EQ(read->InventorySaveData->ItemAmountsPerUniqueId.Count(), 0u);
}

TEST(GameSaveDataFile, AFileOfOnlyFFIsNoSaveGameAndAnEmptyFileIsARejection) {
    // FF in place of the member count stands for a null object, which is a valid result. With no
    // bytes at all, even that first byte cannot be read, so the call throws.
    EXPECT_EQ(S::Deserialize<std::shared_ptr<GameSaveData>>(Hex("FF")), nullptr);
    EXPECT_THROW_MESSAGE(S::Deserialize<std::shared_ptr<GameSaveData>>(std::vector<std::uint8_t>{}),
                         Platform::SerializationException,
                         "Unexpected end of data (1 bytes needed, 0 left) at offset 0");
}

TEST(GameSaveDataFile, ADuplicateInventoryIdIsARejection) {
    Inventory::InventorySaveData inventory;
    inventory.ItemAmountsPerUniqueId.Add("a", BigDouble(1.0));
    inventory.ItemAmountsPerUniqueId.Add("b", BigDouble(2.0));
    auto bytes = S::Serialize(inventory);
    // Rename the second key "b" to "a".
    bytes[bytes.size() - 17] = 'a';
    EXPECT_THROW_MESSAGE(S::Deserialize<Inventory::InventorySaveData>(bytes),
                         Platform::SerializationException, "Duplicate key in map at offset 31");
}

TEST(GameSaveDataRecords, IdleIncomeNeverClaimedIsEighteenBytes) {
    // One member count, one length (hex 10 is 16) and 16 zero bytes make 18.
    EXPECT_EQ(S::Serialize(IdleIncome::IdleIncomeSaveData{}), Hex("01 10 00*16"));
    EXPECT_TRUE(S::Deserialize<IdleIncome::IdleIncomeSaveData>(Hex("01 10 00*16"))
                    .LastClaimedTime.EqualsExact(DateTimeOffset()));
}

TEST(GameSaveDataRecords, InventoryAmountsAreSixteenRawBytes) {
    Inventory::InventorySaveData inventory;
    inventory.ItemAmountsPerUniqueId.Add("k", BigDouble(1500.0));
    // The length 1D is 29: four bytes of entry count, nine for the key "k" and 16 for the amount.
    // 1500 is stored as the double 1.5 followed by the exponent 3 in eight bytes.
    EXPECT_EQ(HexText(S::Serialize(inventory)),
              "01 1D 01 00 00 00 FE FF FF FF 01 00 00 00 6B "
              "00 00 00 00 00 00 F8 3F 03 00 00 00 00 00 00 00");
}

TEST(GameSaveDataSharing, SetSharesTheRecordsButNotTheFlag) {
    GameSaveData live;
    live.ForceOverwriteLocalSaveGame = false;
    GameSaveData other;
    other.CreateIfNull();
    other.ForceOverwriteLocalSaveGame = true;
    live.Set(other);
    EXPECT_FALSE(live.ForceOverwriteLocalSaveGame);
    EXPECT_EQ(live.MetaSaveData, other.MetaSaveData);
    EXPECT_EQ(live.NotificationBadgeSaveData, other.NotificationBadgeSaveData);
    // Added through one game after Set and visible through the other, because both point to the
    // same inventory. A change to a shared record therefore affects both games.
    other.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(5.0));
    EXPECT_EQ(live.InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(5.0));
    const auto meta = live.MetaSaveData;
    // Setting a game from itself must keep its records and not release them.
    live.Set(live);
    EXPECT_EQ(live.MetaSaveData, meta);
}

TEST(GameSaveDataCreateIfNull, FillsOnlyAbsentRecords) {
    GameSaveData game;
    auto shop = std::make_shared<Shop::ShopSaveData>();
    game.ShopSaveData = shop;
    game.ForceOverwriteLocalSaveGame = true;
    game.CreateIfNull();
    // The pointer is compared, not the content: the record that was already there has to stay the
    // same object.
    EXPECT_EQ(game.ShopSaveData, shop);
    EXPECT_TRUE(game.ForceOverwriteLocalSaveGame);
    EXPECT_NE(game.LuckyWheelSaveData, nullptr);
    // CreateIfNull adds no entry for the ad-free offer to a shop record that already exists.
    EXPECT_FALSE(
        game.ShopSaveData->BoughtCountByOfferId.ContainsKey("comDOTqorDOTfalvenorDOTnoads"));
}

TEST(MetaSaveDataUserId, ANewRecordHasAGuidAndAStoredOneKeepsItsOwn) {
    // The pattern asks for a version 4 GUID in lower case: the third group starts with 4, the
    // fourth with 8, 9, a or b.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const MetaSaveData fresh;
    ASSERT_TRUE(fresh.SDKUserId);
    EXPECT_TRUE(std::regex_match(*fresh.SDKUserId, guid)) << *fresh.SDKUserId;
    EXPECT_NE(*MetaSaveData().SDKUserId, *fresh.SDKUserId);

    EXPECT_EQ(S::Deserialize<MetaSaveData>(S::Serialize(fresh)).SDKUserId, fresh.SDKUserId);

    MetaSaveData emptyId;
    emptyId.SDKUserId = std::string();
    // An id stored as an empty text is replaced by a new GUID on reading, while the absent
    // CloudUserId stays absent.
    const auto read = S::Deserialize<MetaSaveData>(S::Serialize(emptyId));
    ASSERT_TRUE(read.SDKUserId);
    EXPECT_TRUE(std::regex_match(*read.SDKUserId, guid));
    EXPECT_EQ(read.CloudUserId, std::nullopt);
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
