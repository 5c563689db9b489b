/*
 * Pins the byte layout of the daily-reward save record and how it reads across versions. The bytes
 * are a member count, one length byte per member, then the members in order, so a reader can cope
 * with members that are absent, extra or empty.
 */
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveData.h"

#include <gtest/gtest.h>

#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::DailyLoginRewards {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;

TEST(DailyLoginRewardsSaveDataLayout, NewRecordIsCountLengthsAndZeros) {
    // The star repeats a byte: 20 zeros cover the 4 bytes of index and the 16 of date.
    EXPECT_EQ(S::Serialize(DailyLoginRewardsSaveData{}), Hex("02 04 10 00*20"));
}

TEST(DailyLoginRewardsSaveDataLayout, OlderAndNewerVersionsRead) {
    // Only the index stored: the date stays the zero date-time.
    const auto older = S::Deserialize<DailyLoginRewardsSaveData>(Hex("01 04 03 00 00 00"));
    EXPECT_EQ(older.CurrentRewardIndex, 3);
    EXPECT_TRUE(older.LastClaimedDate.EqualsExact(Platform::DateTimeOffset()));
    // A third member is skipped.
    const auto newer =
        S::Deserialize<DailyLoginRewardsSaveData>(Hex("03 04 10 02 05 00 00 00 00*16 AA BB"));
    // The third length is 02, so AA BB are passed over as that member's data.
    EXPECT_EQ(newer.CurrentRewardIndex, 5);
}

TEST(DailyLoginRewardsSaveDataLayout, AClaimedRecordIs23BytesAndReadsBackExactly) {
    DailyLoginRewardsSaveData record;
    record.CurrentRewardIndex = 4;
    record.LastClaimedDate = Platform::DateTimeOffset::Parse("2024-01-15T23:59:00+01:00");
    const auto bytes = S::Serialize(record);
    EXPECT_EQ(bytes, Hex("02 04 10 04 00 00 00 00 52 AB 8F 1D 16 DC 08 3C 00 00*6"));
    const auto read = S::Deserialize<DailyLoginRewardsSaveData>(bytes);
    EXPECT_EQ(read.CurrentRewardIndex, 4);
    // EqualsExact compares the offset too, so the stored 60 minutes must survive along with the
    // instant.
    EXPECT_TRUE(read.LastClaimedDate.EqualsExact(record.LastClaimedDate));
}

TEST(DailyLoginRewardsSaveDataLayout, AMemberStoredWithLengthZeroKeepsItsDefault) {
    const auto read = S::Deserialize<DailyLoginRewardsSaveData>(
        Hex("02 00 10 00 52 AB 8F 1D 16 DC 08 3C 00 00*6"));
    // With length 00 the index takes up no bytes, and the date begins right after the three header
    // bytes.
    EXPECT_EQ(read.CurrentRewardIndex, 0);
    EXPECT_TRUE(read.LastClaimedDate.EqualsExact(
        Platform::DateTimeOffset::Parse("2024-01-15T23:59:00+01:00")));
}

}  // namespace
}  // namespace Qor::DailyLoginRewards
