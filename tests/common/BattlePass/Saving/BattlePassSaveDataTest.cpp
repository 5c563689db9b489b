/*
 * Pins the binary layout of the battle pass save record and of its collection, so that a change to
 * the stored fields or their order shows up as different bytes. Records are compared with fixed
 * hex text or read back and serialised again.
 */
#include "common/BattlePass/Saving/BattlePassSaveData.h"

#include <gtest/gtest.h>

#include "common/BattlePass/Saving/BattlePassSaveDataCollection.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::BattlePass {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;
using Tests::HexText;

// The rows hold 9, 10, 8, 12, 4, 4, 32 and 4 bytes, where 00*16 means sixteen zero bytes; together
// that is 83.
const char* const WorkedExample =
    "08 0A 08 0C 04 04 10 10 04 "
    "FD FF FF FF 02 00 00 00 62 70 "
    "01 00 00 00 00 00 00 00 "
    "01 00 00 00 01 00 00 00 03 00 00 00 "
    "78 00 00 00 "
    "00 00 00 00 "
    "00*16 00*16 "
    "00 00 00 00";

TEST(BattlePassSaveDataLayout, WorkedExampleIs83Bytes) {
    BattlePassSaveData record;
    record.Id = "bp";
    record.UnlockedTracks = {0};
    record.ClaimedItems = {ClaimedItem{1, 3}};
    record.Progress = 120;
    const auto bytes = S::Serialize(record);
    EXPECT_EQ(bytes.size(), 83u);
    EXPECT_EQ(bytes, Hex(WorkedExample));

    const auto read = S::Deserialize<BattlePassSaveData>(bytes);
    EXPECT_EQ(read.Id, std::optional<std::string>("bp"));
    EXPECT_EQ(read.ClaimedItems, (std::vector<ClaimedItem>{ClaimedItem{1, 3}}));
    EXPECT_EQ(read.Progress, 120);
    // Serialising the copy again also covers the fields that are not compared one by one above.
    EXPECT_EQ(S::Serialize(read), bytes);
}

TEST(BattlePassSaveDataLayout, QuestRecordsRoundTripInsideTheRecord) {
    BattlePassSaveData record;
    auto quest = std::make_shared<Quests::QuestSaveData>();
    quest->State = Quests::QuestState::Collectible;
    quest->Progress = BigNumbers::PackedBigDouble(7.5, 2);
    record.QuestSaveData.Add("daily-1", quest);
    // The offset of two hours gives EqualsExact something to check beyond the instant, so a lost
    // offset would show.
    record.LastDailyQuestReset =
        Platform::DateTimeOffset(2025, 6, 1, 0, 0, 0, Platform::TimeSpan(2, 0, 0));
    const auto bytes = S::Serialize(record);
    const auto read = S::Deserialize<BattlePassSaveData>(bytes);
    EXPECT_EQ(read.QuestSaveData.At("daily-1")->State, Quests::QuestState::Collectible);
    EXPECT_EQ(read.QuestSaveData.At("daily-1")->Progress, quest->Progress);
    EXPECT_TRUE(read.LastDailyQuestReset.EqualsExact(record.LastDailyQuestReset));
    EXPECT_EQ(S::Serialize(read), bytes);
}

TEST(BattlePassSaveDataCollectionLayout, EmptyCollectionIsSixBytes) {
    EXPECT_EQ(HexText(S::Serialize(BattlePassSaveDataCollection{})), "01 04 00 00 00 00");
}

// An entry whose record is absent must come back as a default record, not a null pointer. The
// ASSERT stops the test before the next line would dereference null.
TEST(BattlePassSaveDataCollectionLayout, AnAbsentEntryReadsAsANewRecord) {
    const auto read = S::Deserialize<BattlePassSaveDataCollection>(
        Hex("01 0E 01 00 00 00 FE FF FF FF 01 00 00 00 62 FF"));
    ASSERT_NE(read.Items.At("b"), nullptr);
    EXPECT_EQ(read.Items.At("b")->Progress, 0);
}

}  // namespace
}  // namespace Qor::BattlePass
