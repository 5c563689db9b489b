/*
 * Pins the stored form of quest records and how damaged or absent parts are read. Records are
 * serialized and compared with exact bytes, or built from bytes and compared field by field. A
 * change in these bytes means that existing saved games would be read differently.
 */
#include "common/Quests/Saving/QuestSaveData.h"

#include <gtest/gtest.h>

#include "common/Quests/Saving/QuestCollectionSaveData.h"
#include "platform/core/Log.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::Quests {
namespace {

namespace S = Platform::Serialization;
using BigNumbers::PackedBigNumberExtensions::ToBigNumber;
using BigNumbers::PackedBigNumberExtensions::ToPackedBigNumber;
using Tests::Hex;
using Tests::HexText;

// Writing and reading are both checked against the same bytes, so an error made alike in both
// directions cannot cancel itself out.
TEST(QuestSaveDataLayout, CollectedWithProgress25IsTwentySixBytes) {
    QuestSaveData record;
    record.State = QuestState::Collected;
    record.Progress = ToPackedBigNumber(BigDouble(25.0));
    const auto bytes = S::Serialize(record);
    EXPECT_EQ(HexText(bytes),
              "02 04 13 02 00 00 00 02 08 08 00 00 00 00 00 00 04 40 01 00 00 00 00 00 00 00");
    const auto read = S::Deserialize<QuestSaveData>(bytes);
    EXPECT_EQ(read.State, QuestState::Collected);
    EXPECT_EQ(ToBigNumber(read.Progress), BigDouble(25.0));
}

TEST(QuestSaveDataLayout, ProgressNeverWrittenIsTheByteFF) {
    EXPECT_EQ(HexText(S::Serialize(QuestSaveData{})), "02 04 01 00 00 00 00 FF");
    const auto read = S::Deserialize<QuestSaveData>(Hex("02 04 01 00 00 00 00 FF"));
    EXPECT_EQ(read.Progress, std::nullopt);
    // An absent progress converts to zero as well, so only the optional itself tells a progress
    // never written from a stored 0.
    EXPECT_EQ(ToBigNumber(read.Progress), BigDouble::Zero);
}

// An unknown state does not make the load fail: the record falls back to Fulfillable and a warning
// names the stored value.
TEST(QuestSaveDataLayout, AnUnknownStoredStateReadsAsFulfillableWithAWarning) {
    Platform::LogCapture log;
    const auto read = S::Deserialize<QuestSaveData>(Hex("02 04 01 03 00 00 00 FF"));
    EXPECT_EQ(read.State, QuestState::Fulfillable);
    EXPECT_EQ(
        log.Messages(Platform::LogLevel::Warning),
        std::vector<std::string>{"Unknown quest state 3 in the saved game; the quest starts over"});
    // Inside a collection too, and the known states stay as stored.
    const auto collection = S::Deserialize<QuestCollectionSaveData>(
        Hex("01 26 02 00 00 00 FE FF FF FF 01 00 00 00 61 02 04 01 FF FF FF FF FF "
            "FE FF FF FF 01 00 00 00 62 02 04 01 02 00 00 00 FF"));
    EXPECT_EQ(collection.QuestSaveData.At("a")->State, QuestState::Fulfillable);
    EXPECT_EQ(collection.QuestSaveData.At("b")->State, QuestState::Collected);
    // The capture covers the whole test: one warning from the single record and one from entry
    // "a". Entry "b" holds a known state and adds none.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning).size(), 2u);
}

TEST(QuestCollectionSaveDataLayout, AbsentMapAndEntriesReadAsEmpty) {
    EXPECT_EQ(
        S::Deserialize<QuestCollectionSaveData>(Hex("01 04 FF FF FF FF")).QuestSaveData.Count(),
        0u);
    // One entry "q" stored as FF reads as a new record.
    const auto read = S::Deserialize<QuestCollectionSaveData>(
        Hex("01 0E 01 00 00 00 FE FF FF FF 01 00 00 00 71 FF"));
    // The absent entry keeps its key and gets a fresh record instead of a null pointer, so code
    // that walks the map can dereference it.
    ASSERT_NE(read.QuestSaveData.At("q"), nullptr);
    EXPECT_EQ(read.QuestSaveData.At("q")->State, QuestState::Fulfillable);
}

}  // namespace
}  // namespace Qor::Quests
