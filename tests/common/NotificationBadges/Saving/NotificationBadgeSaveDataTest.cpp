/*
 * Pins the exact bytes of a saved badge record and checks that its keys come back from a write and
 * a read in the order they were added.
 */
#include "common/NotificationBadges/Saving/NotificationBadgeSaveData.h"

#include <gtest/gtest.h>

#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::NotificationBadges {
namespace {

namespace S = Platform::Serialization;
using Tests::Hex;
using Tests::HexText;

TEST(NotificationBadgeSaveDataLayout, EmptyAndOneKey) {
    NotificationBadgeSaveData record;
    EXPECT_EQ(HexText(S::Serialize(record)), "01 04 00 00 00 00");
    record.PingedNotificationBadges.Add("a");
    // The second byte is the size of what follows it: 0D is 13 and thirteen bytes come after it,
    // just as 04 above is followed by four.
    EXPECT_EQ(HexText(S::Serialize(record)), "01 0D 01 00 00 00 FE FF FF FF 01 00 00 00 61");
}

TEST(NotificationBadgeSaveDataLayout, KeepsPingOrderThroughTheFile) {
    NotificationBadgeSaveData record;
    record.PingedNotificationBadges.Add("GearKeysAvailable");
    record.PingedNotificationBadges.Add("Shop");
    const auto read = S::Deserialize<NotificationBadgeSaveData>(S::Serialize(record));
    ASSERT_EQ(read.PingedNotificationBadges.Count(), 2u);
    EXPECT_EQ(read.PingedNotificationBadges.At(0), "GearKeysAvailable");
    EXPECT_EQ(read.PingedNotificationBadges.At(1), "Shop");
}

TEST(NotificationBadgeSaveDataLayout, AMissingSetReadsAsEmpty) {
    // Three shapes of absence: a member whose four bytes are all FF, a record of one zero byte,
    // and a member of size zero.
    for (const char* bytes : {"01 04 FF FF FF FF", "00", "01 00"})
        EXPECT_EQ(
            S::Deserialize<NotificationBadgeSaveData>(Hex(bytes)).PingedNotificationBadges.Count(),
            0u)
            << bytes;
}

}  // namespace
}  // namespace Qor::NotificationBadges
