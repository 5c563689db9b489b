/*
 * Exercises a battle pass controller from progress to reward: added progress raises the reached
 * level, which makes rewards on unlocked tracks claimable, and claims put items into a shared
 * inventory. The fixtures use level requirements of 0, 10, 25 and 45, and beyond 45 each further
 * 20 progress earns a repeatable reward. A fixture can start from saved state, which lists claims,
 * unlocked tracks, progress and the repeatable claim count in that order. The purchase tests add a
 * store whose work advances only when its loop runs frames, so a pending unlock can be observed
 * before it finishes.
 */
#include "common/BattlePass/BattlePassController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/common/BattlePass/BattlePassTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::BattlePass::Tests {
namespace {

using Platform::Kits::Store::PurchaseOutcome;

BigDouble Gold(Items::Inventory& inventory) { return inventory.GetItemAmount("gold").Value(); }

// The config and inventory are initialized before the constructor body hands them to the
// controller, and tests read the same inventory to see what a claim granted.
struct Fixture {
    std::shared_ptr<BattlePassConfig> config = MakeConfig({0, 10, 25, 45});
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<BattlePassController> controller;
    explicit Fixture(Saved saved = {}) { controller = MakeController(config, inventory, saved); }
};

struct LevelCase {
    std::int32_t progress;
    std::int32_t reached;
};

class ReachedLevelTable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ReachedLevelTable, IsTheHighestLevelWhoseRequirementIsMet) {
    Fixture f;
    f.controller->AddProgress(GetParam().progress);
    EXPECT_EQ(f.controller->ReachedLevel().Value(), GetParam().reached);
}

// A requirement is met by equality: 25 reaches level 2 while 24 stays at level 1. Progress far
// above the last requirement stays at level 3.
INSTANTIATE_TEST_SUITE_P(BattlePass, ReachedLevelTable,
                         ::testing::Values(LevelCase{25, 2}, LevelCase{24, 1}, LevelCase{0, 0},
                                           LevelCase{45, 3}, LevelCase{1000, 3}));

struct RepeatableCase {
    std::int32_t progress;
    int claimable;  // how many repeatable rewards the progress earns
};

class RepeatableRewardTable : public ::testing::TestWithParam<RepeatableCase> {};

TEST_P(RepeatableRewardTable, EarnsOneRewardPerFullStepBeyondTheLastLevel) {
    Fixture f;
    f.controller->AddProgress(GetParam().progress);
    int claims = 0;
    // The loop ends because each claim raises the progress needed for the next one. It would not
    // stop if a claim left that threshold unchanged.
    while (f.controller->CanClaimRepeatableReward().Value()) {
        f.controller->ClaimRepeatableReward();
        ++claims;
    }
    EXPECT_EQ(claims, GetParam().claimable);
    EXPECT_EQ(f.controller->RepeatableRewardsClaimedCount().Value(), GetParam().claimable);
    EXPECT_EQ(f.inventory->GetItemAmount("gems").Value(), BigDouble(5.0 * GetParam().claimable));
    EXPECT_THROW_MESSAGE(f.controller->ClaimRepeatableReward(), Platform::InvalidOperationException,
                         "Cannot claim repeatable reward");
}

// The first reward needs 45 + 20 = 65, so 64 earns none. At 105 the thresholds 65, 85 and 105 are
// all met, which gives three claims and 3 * 5 = 15 gems.
INSTANTIATE_TEST_SUITE_P(BattlePass, RepeatableRewardTable,
                         ::testing::Values(RepeatableCase{64, 0}, RepeatableCase{65, 1},
                                           RepeatableCase{105, 3}, RepeatableCase{30, 0}));

// The fourth reward needs 45 + 4 * 20 = 125. The saved 105 covers the first three, adding 19 stops
// at 124, and one more reaches the threshold.
TEST(BattlePassController, AfterThreeRepeatableClaimsTheNextNeeds125) {
    Fixture f({{}, {}, 105, 0});
    for (int i = 0; i < 3; ++i) f.controller->ClaimRepeatableReward();
    f.controller->AddProgress(19);
    EXPECT_FALSE(f.controller->CanClaimRepeatableReward().Value());
    f.controller->AddProgress(1);
    EXPECT_TRUE(f.controller->CanClaimRepeatableReward().Value());
}

// Track 0 is unlocked by default. A save holding only track 1 becomes {1, 0}, and a save that
// already lists track 0 does not get it twice.
TEST(BattlePassController, DefaultTracksAreAppendedAfterTheSavedOnes) {
    Fixture f({{}, {1}, 0, 0});
    EXPECT_EQ(f.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{1, 0}));
    Fixture g({{}, {0}, 0, 0});
    EXPECT_EQ(g.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{0}));
}

TEST(BattlePassController, ClaimingGrantsTheLevelOnceAndOnlyWhenClaimable) {
    Fixture f;
    // This reference is held through the whole test, so the later checks also prove that progress
    // and claims update an observable handed out earlier.
    auto& claimable = f.controller->GetIsClaimable(0, 2);
    EXPECT_EQ(&claimable, &f.controller->GetIsClaimable(0, 2));  // one observable per pair
    EXPECT_FALSE(claimable.Value());
    EXPECT_FALSE(f.controller->IsAnyRewardClaimable().Value());
    EXPECT_THROW_MESSAGE(f.controller->ClaimReward(0, 2), Platform::InvalidOperationException,
                         "Level is not claimable");
    f.controller->AddProgress(25);
    EXPECT_TRUE(claimable.Value());
    EXPECT_TRUE(f.controller->IsAnyRewardClaimable().Value());
    const auto granted = f.controller->ClaimReward(0, 2);
    ASSERT_EQ(granted.Items().size(), 1u);
    EXPECT_EQ(Gold(*f.inventory), BigDouble(2.0));
    EXPECT_FALSE(claimable.Value());
    EXPECT_THROW_MESSAGE(f.controller->ClaimReward(0, 2), Platform::InvalidOperationException,
                         "Level is not claimable");
    EXPECT_EQ(Gold(*f.inventory), BigDouble(2.0));
    // The locked premium track is not claimable.
    EXPECT_THROW_MESSAGE(f.controller->ClaimReward(1, 1), Platform::InvalidOperationException,
                         "Level is not claimable");
    // Levels may be claimed in any order. After this one nothing is left to claim: level 3 needs
    // 45 progress and track 1 is locked.
    f.controller->ClaimReward(0, 1);
    EXPECT_FALSE(f.controller->IsAnyRewardClaimable().Value());
    EXPECT_EQ(f.controller->ClaimedItems().Items(), (std::vector<ClaimedItem>{{0, 2}, {0, 1}}));
    // With four requirements the valid levels are 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(f.controller->GetIsClaimable(0, 4), Platform::ArgumentOutOfRangeException);
}

// Level 0 requires 0 progress, so it is claimable from the start. Claiming it is still recorded,
// although the returned collection is empty.
TEST(BattlePassController, LevelZeroIsClaimableAndGrantsNothing) {
    Fixture f;
    EXPECT_TRUE(f.controller->GetIsClaimable(0, 0).Value());
    EXPECT_FALSE(f.controller->IsAnyRewardClaimable().Value());  // level 0 never counts
    EXPECT_TRUE(f.controller->ClaimReward(0, 0).Items().empty());
    EXPECT_EQ(f.controller->ClaimedItems().Count(), 1);
}

TEST(BattlePassController, ARestartClearsClaimsAndProgressAndLocksBoughtTracks) {
    // The saved claim is for level 1 of track 0, so level 1 of track 1 is still open at 30
    // progress.
    Fixture f({{{0, 1}}, {1}, 30, 3});
    auto& premiumLevel = f.controller->GetIsClaimable(1, 1);
    EXPECT_TRUE(premiumLevel.Value());
    std::vector<std::string> order;
    auto reset = f.controller->OnReset().Subscribe([&] {
        // Reads the state at the moment of the notification. "reset 0 0" proves that progress and
        // claims are cleared before subscribers hear of the reset.
        order.push_back("reset " + std::to_string(f.controller->Progress().Value()) + " " +
                        std::to_string(f.controller->ClaimedItems().Count()));
    });
    f.controller->OnEventRestarted();
    EXPECT_EQ(order, (std::vector<std::string>{"reset 0 0"}));
    EXPECT_EQ(f.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{0}));
    // The repeatable count survives the restart while progress does not, so the next repeatable
    // reward is the fourth and again needs 125. The two additions below stop at 124 and then reach
    // it.
    EXPECT_EQ(f.controller->RepeatableRewardsClaimedCount().Value(), 3);
    EXPECT_FALSE(premiumLevel.Value());  // the cached observable follows the cleared lists
    f.controller->AddProgress(45 + 4 * 20 - 1);
    EXPECT_FALSE(f.controller->CanClaimRepeatableReward().Value());
    f.controller->AddProgress(1);
    EXPECT_TRUE(f.controller->CanClaimRepeatableReward().Value());
    reset.Dispose();
}

TEST(BattlePassController, TheEventWindowEnablesTheQuestsAndSetsTheActivePass) {
    Fixture f;
    auto active = ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>();
    auto controller = MakeController(f.config, f.inventory, {}, {}, active);
    controller->OnEventEnable();
    EXPECT_EQ(active->Value(), controller);
    // Disabling the event does not clear the active pass, so the holder keeps returning this
    // controller.
    controller->OnEventDisable();
    EXPECT_EQ(active->Value(), controller);
    EXPECT_FALSE(controller->ShowInDefaultEventsUI());
    EXPECT_FALSE(controller->IsNotificationActive().Value());
    EXPECT_EQ(controller->Title(), "Season");
    active->SetValue(nullptr);  // the holder and the pass refer to each other
}

// Gives track 1 a product from the store and then makes the controller again, so that it is built
// from the config with the purchase in place.
struct PurchaseFixture : Fixture {
    Store store;
    PurchaseFixture() {
        config->Tracks[1].Purchase = store.asset;
        controller = MakeController(config, inventory);
    }
};

TEST(BattlePassController, BuyingThePremiumTrackThroughTheStoreUnlocksIt) {
    PurchaseFixture f;
    f.store.Start();
    f.controller->AddProgress(10);
    auto unlock = f.controller->TryUnlockTrack(1);
    // The unlock finishes only through frames of the store's loop. With no outcome pushed to the
    // dialog, the purchase succeeds.
    f.store.loop.RunFrames(3);
    ASSERT_TRUE(unlock.IsCompletedSuccessfully());
    EXPECT_TRUE(unlock.Result());
    EXPECT_EQ(f.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(f.controller->GetIsClaimable(1, 1).Value());
    auto again = f.controller->TryUnlockTrack(1);
    // A refused unlock is reported through the returned task, not thrown from the call. The dialog
    // count of 1 shows that the refusal comes before the player is asked again.
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_EQ(Platform::MessageOf(again.Exception()), "Track is already unlocked");
    EXPECT_EQ(f.store.dialog->AskedCount(), 1);
}

TEST(BattlePassController, AFailedPurchaseLeavesTheTrackLocked) {
    PurchaseFixture f;
    f.store.Start();
    // The outcome must be queued before the unlock starts. A cancelled purchase completes the task
    // with false instead of faulting it.
    f.store.dialog->Push(PurchaseOutcome::Cancelled());
    auto unlock = f.controller->TryUnlockTrack(1);
    f.store.loop.RunFrames(3);
    ASSERT_TRUE(unlock.IsCompletedSuccessfully());
    EXPECT_FALSE(unlock.Result());
    EXPECT_EQ(f.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{0}));
}

TEST(BattlePassController, APaidTrackIsNotBoughtTwiceWhileTheStoreWorks) {
    PurchaseFixture f;
    f.store.Start();
    auto first = f.controller->TryUnlockTrack(1);
    auto second = f.controller->TryUnlockTrack(1);
    // Checked before any frame runs: while the first purchase is pending, the second call
    // completes at once with false and opens no dialog of its own.
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(second.Result());
    f.store.loop.RunFrames(5);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(f.store.dialog->AskedCount(), 1);
    EXPECT_EQ(f.controller->UnlockedTracks().Items(), (std::vector<std::int32_t>{0, 1}));
}

// The plain fixture assigns no product to track 1, so the unlock faults without any store being
// involved.
TEST(BattlePassController, ATrackWithoutAProductFailsTheUnlock) {
    Fixture f;
    auto unlock = f.controller->TryUnlockTrack(1);
    ASSERT_TRUE(unlock.IsFaulted());
    EXPECT_EQ(Platform::MessageOf(unlock.Exception()), "Track 1 has no purchase");
}

}  // namespace
}  // namespace Qor::BattlePass::Tests
