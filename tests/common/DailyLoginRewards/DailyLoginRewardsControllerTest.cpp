/*
 * Checks the daily login reward cycle from the stored state through claiming to the next midnight.
 * A test sets the clock, makes a controller from a stored index and last claim, and calls
 * Initialize, which decides whether a reward is claimable. ClaimReward then opens a pop-up;
 * closing it raises the claimed event, adds the items and advances the index, while cancelling it
 * changes nothing. After a claim, the controller waits for engine frames to notice the next day,
 * so moving the clock has no effect until the engine steps.
 */
#include "common/DailyLoginRewards/DailyLoginRewardsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DailyLoginRewards/DailyLoginRewardsConfigReactiveAsset.h"
#include "common/DailyLoginRewards/DailyLoginRewardsControllerReactiveAsset.h"
#include "platform/core/Log.h"
#include "tests/common/DailyLoginRewards/DailyLoginRewardsTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::DailyLoginRewards::Tests {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

using DailyLoginRewardsStart = DailyLoginRewardsFixture;

TEST_F(DailyLoginRewardsStart, ANewSavedGameOffersTheFirstRewardAtOnce) {
    SetNow("2024-01-15T09:00:00+01:00");
    // A default DateTimeOffset stands for a saved game that has never claimed.
    auto controller = Make(0, DateTimeOffset());
    controller->Initialize();
    EXPECT_TRUE(controller->IsClaimable().Value());
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 0);
    EXPECT_EQ(controller->AllDailyRewards().size(), 7u);
}

// storedIndex is the zero-based index of the next reward, so 7 means that all seven have been
// claimed and the wrap to 0 is still to come.
struct StartCase {
    const char* name;
    std::int32_t storedIndex;
    const char* lastClaim;
    bool claimable;
    std::int32_t index;
};

class DailyLoginRewardsStartDays : public DailyLoginRewardsFixture,
                                   public ::testing::WithParamInterface<StartCase> {};

TEST_P(DailyLoginRewardsStartDays, TheLastClaimsDayDecidesTheStart) {
    const auto& c = GetParam();
    SetNow("2024-01-15T09:00:00+01:00");
    auto controller = Make(c.storedIndex, At(c.lastClaim));
    controller->Initialize();
    EXPECT_EQ(controller->IsClaimable().Value(), c.claimable);
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), c.index);
}

// All cases start on 15 January at 09:00, and calendar days decide, not elapsed hours: a claim at
// 00:00:00 that day waits, while one at 23:59:59 the evening before, a second earlier, is
// claimable again. An index of 7 or more wraps to 0 only when a reward is claimable, so 7 claimed
// today stays 7. A gap of weeks does not restart the cycle.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyLoginRewardsStartDays,
    ::testing::Values(
        StartCase{"SeventhClaimedYesterdayWrapsToTheFirst", 7, "2024-01-14T20:00:00+01:00", true,
                  0},
        StartCase{"ClaimedTodayWaits", 3, "2024-01-15T00:00:00+01:00", false, 3},
        StartCase{"ClaimedYesterdayOffersTheNext", 3, "2024-01-14T23:59:59+01:00", true, 3},
        StartCase{"DaysWithoutAClaimKeepTheCycle", 2, "2023-12-01T12:00:00+01:00", true, 2},
        StartCase{"SeventhClaimedTodayKeepsSevenUntilMidnight", 7, "2024-01-15T08:00:00+01:00",
                  false, 7},
        StartCase{"AnIndexPastTheCycleWrapsToo", 9, "2024-01-10T08:00:00+01:00", true, 0},
        // The device clock was set back: the claim lies tomorrow.
        StartCase{"AClaimInTheFutureWaits", 2, "2024-01-16T10:00:00+01:00", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

using DailyLoginRewardsClaim = DailyLoginRewardsFixture;

TEST_F(DailyLoginRewardsClaim, GivesTheRewardAtTheStartingIndexAfterThePopUpCloses) {
    SetNow("2024-01-15T09:00:00+01:00");
    // Index 2 is the third reward, gold:3.
    auto controller = Make(2, At("2024-01-14T09:00:00+01:00"));
    controller->Initialize();
    std::vector<std::string> events;
    // The handler reads the gold balance while the event is being raised, which fixes the order:
    // "with gold 0" shows that subscribers run before the items are added.
    auto subscription = controller->OnRewardClaimed().Subscribe(
        [&](const Items::SerializableInventoryItemCollection& r) {
            events.push_back("claimed " + r.Items().at(0).UniqueId() + ":" +
                             r.Items().at(0).Amount().ToString() + " with gold " + Gold());
        });

    auto claim = controller->ClaimReward();
    EXPECT_FALSE(claim.IsCompleted());
    EXPECT_EQ(popUp->showCount, 1);
    EXPECT_EQ(popUp->ShownText(), "gold:3");
    EXPECT_EQ(popUp->Title().Value(), "");
    EXPECT_TRUE(controller->IsClaimable().Value()) << "claimable while the pop-up is open";
    EXPECT_TRUE(events.empty());

    // The clock moves while the pop-up is open, so the check on LastClaimedDate can tell the
    // closing time, 09:05, from the opening time, 09:00.
    SetNow("2024-01-15T09:05:00+01:00");
    popUp->ClosePopUp();
    EXPECT_TRUE(claim.IsCompletedSuccessfully());
    EXPECT_EQ(events, std::vector<std::string>{"claimed gold:3 with gold 0"});
    EXPECT_EQ(Gold(), "3");
    EXPECT_FALSE(controller->IsClaimable().Value());
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 3);
    EXPECT_TRUE(controller->LastClaimedDate().EqualsExact(At("2024-01-15T09:05:00+01:00")));
}

TEST_F(DailyLoginRewardsClaim, AClaimAt2359IsFollowedByTheNextRewardJustAfterMidnight) {
    SetNow("2024-01-15T23:59:00+01:00");
    auto controller = Make(0, DateTimeOffset());
    controller->Initialize();
    auto claim = controller->ClaimReward();
    popUp->ClosePopUp();
    ASSERT_TRUE(claim.IsCompletedSuccessfully());
    EXPECT_FALSE(controller->IsClaimable().Value());

    // A tenth of a second before midnight, five frames must not end the wait.
    SetNow("2024-01-15T23:59:59.9+01:00");
    engine.RunFrames(5, 1.0f / 60.0f);
    EXPECT_FALSE(controller->IsClaimable().Value());

    SetNow("2024-01-16T00:00:00.0100000+01:00");
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(controller->IsClaimable().Value());
    // Midnight only makes the reward claimable; the index had already moved from 0 to 1 with the
    // claim.
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 1);

    auto next = controller->ClaimReward();
    EXPECT_EQ(popUp->ShownText(), "gold:2");
    popUp->ClosePopUp();
    // Rewards add up: gold:1 from the first claim and gold:2 from the second.
    EXPECT_EQ(Gold(), "3");
}

// The countdown follows the wall clock: game time that runs ahead of it (a time scale, long
// frames) does not end it early, and a loop that stood still in the background while midnight
// passed ends it at its first frame.
TEST_F(DailyLoginRewardsClaim, TheCountdownReadsTheWallClockOnceAFrame) {
    SetNow("2024-01-15T22:00:00+01:00");
    auto controller = Make(0, DateTimeOffset());
    controller->Initialize();
    auto claim = controller->ClaimReward();
    popUp->ClosePopUp();

    engine.RunFrames(3, 3600.0f);  // three hours of game time, the clock still at 22:00
    EXPECT_FALSE(controller->IsClaimable().Value());

    SetNow("2024-01-16T07:30:00+01:00");  // the game was in the background all night
    // No frame has run since the clock moved, so the state is still the old one.
    EXPECT_FALSE(controller->IsClaimable().Value());
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(controller->IsClaimable().Value());
}

TEST_F(DailyLoginRewardsClaim, TheSeventhRewardWrapsToTheFirstWhenTheNextDayComes) {
    SetNow("2024-01-15T10:00:00+01:00");
    // Index 6 is the seventh and last reward of the cycle.
    auto controller = Make(6, At("2024-01-14T10:00:00+01:00"));
    controller->Initialize();
    auto claim = controller->ClaimReward();
    EXPECT_EQ(popUp->ShownText(), "gold:7,gear-chest-keys:1");
    popUp->ClosePopUp();
    // The index stays at 7 for the rest of the day, so a reader of CurrentRewardIndex must not use
    // it to look up a reward without checking the range.
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 7);
    EXPECT_EQ(inventory->GetItemAmount("gear-chest-keys").Value().ToString(), "1");

    // Exactly midnight already counts as the next day.
    SetNow("2024-01-16T00:00:00+01:00");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 0);
    EXPECT_TRUE(controller->IsClaimable().Value());
    EXPECT_TRUE(controller->LastClaimedDate().EqualsExact(At("2024-01-15T10:00:00+01:00")))
        << "the wrap is not a claim";
    auto next = controller->ClaimReward();
    EXPECT_EQ(popUp->ShownText(), "gold:1");
}

TEST_F(DailyLoginRewardsClaim, ANotClaimableRewardOnlyLogs) {
    SetNow("2024-01-15T10:00:00+01:00");
    auto controller = Make(3, At("2024-01-15T08:00:00+01:00"));
    controller->Initialize();
    // Capturing starts after Initialize, so only messages from the claim are compared.
    LogCapture log;
    auto claim = controller->ClaimReward();
    // A refusal completes the task normally and is visible only in the log, so a caller cannot
    // tell it from a real claim by the task alone.
    EXPECT_TRUE(claim.IsCompletedSuccessfully());
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Reward is not claimable"});
    EXPECT_EQ(popUp->showCount, 0);
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 3);
    EXPECT_EQ(Gold(), "0");
}

TEST_F(DailyLoginRewardsClaim, AnOverlappingClaimIsRefused) {
    SetNow("2024-01-15T10:00:00+01:00");
    auto controller = Make(1, At("2024-01-14T10:00:00+01:00"));
    controller->Initialize();
    auto first = controller->ClaimReward();
    LogCapture log;
    // IsClaimable stays true while the pop-up is open, so it cannot be what refuses this second
    // claim; the controller must also keep track of the claim in progress.
    auto second = controller->ClaimReward();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Reward is not claimable"});
    EXPECT_EQ(popUp->showCount, 1);

    // The refused call leaves the first one intact: the reward is given once, and the index moves
    // from 1 to 2.
    popUp->ClosePopUp();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(Gold(), "2");
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 2);
}

TEST_F(DailyLoginRewardsClaim, AClaimStartedFromTheClaimedEventIsRefused) {
    SetNow("2024-01-15T10:00:00+01:00");
    auto controller = Make(1, At("2024-01-14T10:00:00+01:00"));
    controller->Initialize();
    std::vector<Platform::Tasks::Task<void>> nested;
    auto subscription = controller->OnRewardClaimed().Subscribe(
        [&](const Items::SerializableInventoryItemCollection&) {
            // This runs inside the event, when the pop-up has closed but the items are not added
            // yet. Accepting a claim here would offer the same reward twice. The task is stored so
            // that it outlives the callback.
            nested.push_back(controller->ClaimReward());
        });
    LogCapture log;
    auto claim = controller->ClaimReward();
    popUp->ClosePopUp();
    EXPECT_TRUE(claim.IsCompletedSuccessfully());
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"Reward is not claimable"});
    EXPECT_EQ(popUp->showCount, 1);
    EXPECT_EQ(Gold(), "2");
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 2);
}

TEST_F(DailyLoginRewardsClaim, ACanceledPopUpGivesNothingAndTheRewardStaysClaimable) {
    SetNow("2024-01-15T10:00:00+01:00");
    auto controller = Make(1, At("2024-01-14T10:00:00+01:00"));
    controller->Initialize();
    auto first = controller->ClaimReward();
    popUp->Cancel();
    // Cancelling the pop-up cancels the claim's task instead of completing it as a refusal does.
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_EQ(Gold(), "0");
    EXPECT_TRUE(controller->IsClaimable().Value());

    // The claim in progress must be released on cancellation too, or this retry would be refused
    // until the controller was made anew.
    auto again = controller->ClaimReward();
    EXPECT_EQ(popUp->showCount, 2);
    popUp->ClosePopUp();
    EXPECT_EQ(Gold(), "2");
}

TEST_F(DailyLoginRewardsClaim, AnIndexPastTheConfiguredRewardsFailsBeforeAnythingIsShown) {
    SetNow("2024-01-15T10:00:00+01:00");
    auto shortConfig = std::make_shared<DailyLoginRewardsConfig>();
    shortConfig->Rewards.push_back(Items::SerializableInventoryItemCollection::Parse("gold:1"));
    shortConfig->Rewards.push_back(Items::SerializableInventoryItemCollection::Parse("gold:2"));
    auto controller = Make(4, At("2024-01-14T10:00:00+01:00"), shortConfig);
    // Initialize accepts index 4 although only two rewards are configured. The mismatch surfaces
    // when claiming, and the error is kept in the task until Get rethrows it.
    controller->Initialize();
    auto claim = controller->ClaimReward();
    EXPECT_THROW_MESSAGE(claim.Get(), Platform::ArgumentOutOfRangeException,
                         "Index was out of range. Must be non-negative and less than the size of "
                         "the collection.");
    EXPECT_EQ(popUp->showCount, 0);
    EXPECT_EQ(Gold(), "0");
    // A failed claim leaves the index where it was.
    EXPECT_EQ(controller->CurrentRewardIndex().Value(), 4);
}

TEST_F(DailyLoginRewardsClaim, DisposeEndsTheCountdown) {
    SetNow("2024-01-15T10:00:00+01:00");
    // Claimed earlier the same day, so the controller is waiting for midnight when it is disposed.
    auto controller = Make(1, At("2024-01-15T08:00:00+01:00"));
    controller->Initialize();
    controller->Dispose();
    SetNow("2024-01-16T00:00:01+01:00");
    // Without the Dispose, the first of these frames would find the new day and make the reward
    // claimable.
    engine.RunFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(controller->IsClaimable().Value());
}

TEST_F(DailyLoginRewardsClaim, TheRewardsAreCopiedFromTheConfiguration) {
    auto config = SevenDayConfig();
    auto controller = Make(0, DateTimeOffset(), config);
    // Clearing the shared configuration after construction must not reach the controller, whose
    // seventh entry still holds both of its items.
    config->Rewards.clear();
    EXPECT_EQ(controller->AllDailyRewards().size(), 7u);
    EXPECT_EQ(controller->AllDailyRewards()[6].Items().size(), 2u);
}

TEST_F(DailyLoginRewardsClaim, EveryServiceIsRequired) {
    auto config = SevenDayConfig();
    // Generic parameters let nullptr stand in for any one service. The inner lambda copies its
    // arguments and puts off the construction, so the exception is thrown where NullArgumentOf can
    // catch it.
    const auto make = [&](auto c, auto t, auto i, auto p) {
        return [=] { DailyLoginRewardsController(c, t, i, DateTimeOffset(), 0, p); };
    };
    EXPECT_EQ(NullArgumentOf(make(nullptr, clock, inventory, popUp)), "dailyRewardsConfig");
    EXPECT_EQ(NullArgumentOf(make(config, nullptr, inventory, popUp)), "timeProvider");
    EXPECT_EQ(NullArgumentOf(make(config, clock, nullptr, popUp)), "playerInventory");
    EXPECT_EQ(NullArgumentOf(make(config, clock, inventory, nullptr)), "rewardsPopUpController");
}

TEST(DailyLoginRewardsAssets, HoldTheConfigurationAndTheController) {
    DailyLoginRewardsConfigReactiveAsset config("DailyLoginRewardsConfig");
    DailyLoginRewardsControllerReactiveAsset controller("");
    EXPECT_EQ(config.GetValueType(), Type::Of<DailyLoginRewardsConfig>());
    // The controller asset is typed by the interface, so its users do not depend on the concrete
    // class.
    EXPECT_EQ(controller.GetValueType(), Type::Of<IDailyLoginRewardsController>());
}

}  // namespace
}  // namespace Qor::DailyLoginRewards::Tests
