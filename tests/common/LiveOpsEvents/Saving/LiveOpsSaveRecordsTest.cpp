/*
 * Fixes the byte layouts of three live-ops save records, so that a change in what is written shows
 * up as a failed comparison. Records are serialized to hex text or read back from hand-written
 * bytes, including inputs with fewer or more slots than the present layout writes.
 */
#include <gtest/gtest.h>

#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveData.h"
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveData.h"
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveData.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::LiveOpsEvents {
namespace {

namespace S = Platform::Serialization;
using LuckyDraw::LuckyDrawSaveData;
using LuckyWheel::LuckyWheelSaveData;
using Tests::Hex;
using Tests::HexText;

TEST(LiveOpsSaveRecordLayouts, NewRecords) {
    EXPECT_EQ(HexText(S::Serialize(LiveOpsEventsSaveData{})), "01 04 00 00 00 00");
    EXPECT_EQ(HexText(S::Serialize(LuckyDrawSaveData{})), "01 04 00 00 00 00");
    // Unlike the other two, this record writes an empty slot ahead of its two maps.
    EXPECT_EQ(HexText(S::Serialize(LuckyWheelSaveData{})), "03 00 04 04 00 00 00 00 00 00 00 00");
}

TEST(LiveOpsSaveRecordLayouts, LuckyDrawListsKeepWinningOrder) {
    LuckyDrawSaveData record;
    // The values are not in numeric order, so sorting on write or read would fail the test.
    record.ClaimedSlotsSinceLastEventStartById.Add("d", {2, 0, 4});
    const auto bytes = S::Serialize(record);
    EXPECT_EQ(HexText(bytes),
              "01 1D 01 00 00 00 FE FF FF FF 01 00 00 00 64 03 00 00 00 02 00 00 00 00 00 00 00 04 "
              "00 00 00");
    EXPECT_EQ(S::Deserialize<LuckyDrawSaveData>(bytes).ClaimedSlotsSinceLastEventStartById.At("d"),
              (std::vector<std::int32_t>{2, 0, 4}));
}

TEST(LiveOpsSaveRecordLayouts, LuckyWheelReadsItsMapsWhateverTheFirstSlotHolds) {
    // The first slot holds three bytes; slot 1 has w: 2, slot 2 is empty; a fourth slot is skipped.
    const auto record = S::Deserialize<LuckyWheelSaveData>(Hex(
        "04 03 11 04 01 AA BB CC 01 00 00 00 FE FF FF FF 01 00 00 00 77 02 00 00 00 00 00 00 00 "
        "EE"));
    EXPECT_EQ(record.AdSpinCountById.At("w"), 2);
    EXPECT_EQ(record.FreeSpinCountById.Count(), 0u);
}

TEST(LiveOpsSaveRecordLayouts, AZeroLengthMapReadsAsEmpty) {
    EXPECT_EQ(S::Deserialize<LiveOpsEventsSaveData>(Hex("01 00"))
                  .CurrentRestartCycleIndexByEventId.Count(),
              0u);
    // Here the single slot is the one ahead of the maps, so both maps are absent, not zero bytes
    // long as above.
    EXPECT_EQ(S::Deserialize<LuckyWheelSaveData>(Hex("01 00")).AdSpinCountById.Count(), 0u);
}

}  // namespace
}  // namespace Qor::LiveOpsEvents
