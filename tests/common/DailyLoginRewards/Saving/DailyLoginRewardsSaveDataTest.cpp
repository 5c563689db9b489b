#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveData.h"

#include <gtest/gtest.h>

#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::DailyLoginRewards {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;

TEST(DailyLoginRewardsSaveDataLayout, NewRecordIsCountLengthsAndZeros) {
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
    EXPECT_EQ(newer.CurrentRewardIndex, 5);
}

}  // namespace
}  // namespace Qor::DailyLoginRewards
