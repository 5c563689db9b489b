/*
 * Checks how the save-data controller copies the reward index and claim date of a daily-reward
 * controller into a save record, and when it signals a change. Start builds both controllers from
 * the record and subscribes before initialising the save-data controller, so the first signal is
 * counted as well. The record outlives the controllers, so a second Start in one test acts as a
 * restart from saved data.
 */
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/serialization/BinarySerializer.h"
#include "tests/common/DailyLoginRewards/DailyLoginRewardsTestSupport.h"
#include "tests/platform/serialization/HexBytes.h"
#include "tests/support/Assertions.h"

namespace Qor::DailyLoginRewards::Tests {
namespace {

namespace S = Platform::Serialization;
using Qor::Tests::Hex;

class DailyLoginRewardsSaving : public DailyLoginRewardsFixture {
protected:
    // A controller made from the record, as the game's start would make it, with its save-data
    // controller initialised after it; counts the change signals.
    void Start() {
        controller = Make(record->CurrentRewardIndex, record->LastClaimedDate);
        controller->Initialize();
        saving = std::make_shared<DailyLoginRewardsSaveDataController>(controller, record, clock);
        // Reset on every Start, so a restart does not inherit the earlier count.
        signals = 0;
        subscription = saving->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { ++signals; });
        saving->Initialize();
    }
    // The claim waits on the pop-up, so it can only finish after ClosePopUp. No frame is stepped
    // in between: the claim completes within the close itself.
    void Claim() {
        auto claim = controller->ClaimReward();
        popUp->ClosePopUp();
        ASSERT_TRUE(claim.IsCompletedSuccessfully());
    }

    std::shared_ptr<DailyLoginRewardsSaveData> record =
        std::make_shared<DailyLoginRewardsSaveData>();
    std::shared_ptr<DailyLoginRewardsController> controller;
    std::shared_ptr<DailyLoginRewardsSaveDataController> saving;
    Platform::Rx::Disposable subscription;
    int signals = 0;
};

TEST_F(DailyLoginRewardsSaving, InitialisingSignalsOnceAndLeavesTheRecord) {
    SetNow("2024-01-15T10:00:00+01:00");
    // Index 7 is what a claim of the seventh reward stores; it stays until the next day wraps it.
    record->CurrentRewardIndex = 7;
    record->LastClaimedDate = At("2024-01-14T12:00:00+01:00");
    Start();
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(saving->IsInitialized());
    // The start wrapped the index before the save-data controller subscribed.
    EXPECT_EQ(record->CurrentRewardIndex, 7);
    EXPECT_TRUE(record->LastClaimedDate.EqualsExact(At("2024-01-14T12:00:00+01:00")));
}

TEST_F(DailyLoginRewardsSaving, AClaimStoresTheNextIndexAndTheClaimTimeIn23Bytes) {
    SetNow("2024-01-15T23:59:00+01:00");
    record->CurrentRewardIndex = 3;
    record->LastClaimedDate = At("2024-01-14T12:00:00+01:00");
    Start();
    Claim();
    // One signal from initialising and one from the claim, although the claim changes both the
    // index and the date.
    EXPECT_EQ(signals, 2);
    EXPECT_EQ(record->CurrentRewardIndex, 4);
    EXPECT_TRUE(record->LastClaimedDate.EqualsExact(At("2024-01-15T23:59:00+01:00")));
    // Count, lengths 4 and 16, the index, the UTC ticks of 22:59Z, the offset of 60 minutes and
    // six padding bytes.
    EXPECT_EQ(S::Serialize(*record),
              Hex("02 04 10 04 00 00 00 00 52 AB 8F 1D 16 DC 08 3C 00 00 00 00 00 00 00"));
    // One count byte, two length bytes, 4 bytes of index and 16 of date: 1 + 2 + 4 + 16 = 23.
    EXPECT_EQ(S::Serialize(*record).size(), 23u);
}

TEST_F(DailyLoginRewardsSaving, TheWrapToTheFirstRewardKeepsTheClaimDate) {
    SetNow("2024-01-15T10:00:00+01:00");
    record->CurrentRewardIndex = 6;
    record->LastClaimedDate = At("2024-01-14T10:00:00+01:00");
    Start();
    Claim();
    EXPECT_EQ(record->CurrentRewardIndex, 7);

    SetNow("2024-01-16T00:00:05+01:00");
    // Five seconds past local midnight, a frame has to run before the controller notices the new
    // day and wraps 7 to 0.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 0);
    EXPECT_EQ(record->CurrentRewardIndex, 0);
    // Initialising, the claim and the wrap give one signal each.
    EXPECT_EQ(signals, 3);
    EXPECT_TRUE(record->LastClaimedDate.EqualsExact(At("2024-01-15T10:00:00+01:00")));

    // A restart later that day still offers the first reward.
    saving->Dispose();
    controller->Dispose();
    SetNow("2024-01-16T09:00:00+01:00");
    Start();
    EXPECT_TRUE(controller->IsClaimable().Value());
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 0);
}

TEST_F(DailyLoginRewardsSaving, DisposeStopsTheSignalsAndTheSubscription) {
    SetNow("2024-01-15T10:00:00+01:00");
    Start();
    saving->Dispose();
    EXPECT_FALSE(saving->IsInitialized());
    // The claim itself still succeeds, because only the save-data controller was disposed; the
    // record keeps index 0 and the count stays at the one signal from Start.
    Claim();
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(record->CurrentRewardIndex, 0);
}

TEST_F(DailyLoginRewardsSaving, EveryInputIsRequired) {
    auto controller = Make(0, DateTimeOffset());
    auto data = std::make_shared<DailyLoginRewardsSaveData>();
    // The constructor itself throws, and the error names the parameter that was null.
    EXPECT_EQ(NullArgumentOf([&] { DailyLoginRewardsSaveDataController(nullptr, data, clock); }),
              "dailyRewardsController");
    EXPECT_EQ(
        NullArgumentOf([&] { DailyLoginRewardsSaveDataController(controller, nullptr, clock); }),
        "saveData");
    EXPECT_EQ(
        NullArgumentOf([&] { DailyLoginRewardsSaveDataController(controller, data, nullptr); }),
        "timeProvider");
}

}  // namespace
}  // namespace Qor::DailyLoginRewards::Tests
