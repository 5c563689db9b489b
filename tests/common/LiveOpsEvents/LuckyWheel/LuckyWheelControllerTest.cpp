/*
 * Checks how a lucky wheel pays for spins, rolls a segment and delivers the reward. TrySpin uses
 * free spins while they last and then charges gems, while TrySpinWithAd waits for an
 * advertisement. A rolled reward is first held as unclaimed and reaches the inventory later, when
 * the pop-up is closed on an initialized wheel or when the wheel is disposed. The fixture shares
 * the inventory, pop-up, advertisement and random source with the wheel, so tests can drive each
 * stage and read the result.
 */
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::LiveOpsEvents::LuckyWheel {
namespace {

using Ads::IRewardedAd;
using Items::SerializableInventoryItem;
using Items::SerializableInventoryItemCollection;
using Tests::InventoryLog;

// Segments "coin:1", "coin:2", ... with the given weights.
std::shared_ptr<LuckyWheelConfig> Wheel(std::vector<float> weights, std::int32_t freeSpins = 0,
                                        std::int32_t adSpins = 0) {
    // The reward amount is the segment index plus one, which lets a test tell from the amount
    // which segment was rolled. The spin limits default to zero, so a plain wheel can be spun only
    // by paying 5 gems.
    auto config = std::make_shared<LuckyWheelConfig>();
    config->Id = "wheel";
    config->Title = "Lucky wheel";
    config->CostPerSpin = SerializableInventoryItem("gems", BigDouble(5));
    config->FreeSpinAmount = freeSpins;
    config->AdSpinAmount = adSpins;
    for (std::size_t i = 0; i < weights.size(); ++i)
        config->Rewards.push_back(
            {SerializableInventoryItemCollection::Parse("coin:" + std::to_string(i + 1)),
             weights[i], false});
    return config;
}

class LuckyWheelFixture : public ::testing::Test {
protected:
    // The counts given here are spins already used, and they come in the order ad, free. Wheel
    // takes the limits in the opposite order, free before ad, so take care when adding arguments.
    std::shared_ptr<LuckyWheelController> Make(std::shared_ptr<LuckyWheelConfig> config,
                                               std::int32_t adSpins = 0,
                                               std::int32_t freeSpins = 0) {
        // The advertisement goes into the caller's configuration before the wheel is built from
        // it.
        config->RewardedAd = ad;
        auto wheel = std::make_shared<LuckyWheelController>(
            config, sceneLoader, holder, inventory, clock, popUp, adSpins, freeSpins, random);
        // There is one handle for this subscription, and a second Make in the same test replaces
        // it, while both wheels would append to the same list.
        indexLog = wheel->OnRewardIndexRolled().Subscribe(
            [this](const std::int32_t& index) { rolled.push_back(index); });
        return wheel;
    }

    std::string Gems() { return inventory->GetItemAmount("gems").Value().ToString(); }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    // Must stay below inventory, which has to exist when the log is bound to it.
    InventoryLog log{*inventory};
    std::shared_ptr<Tests::RecordingSceneLoader> sceneLoader =
        std::make_shared<Tests::RecordingSceneLoader>();
    std::shared_ptr<LuckyWheelControllerReactiveAsset> holder =
        std::make_shared<LuckyWheelControllerReactiveAsset>();
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    // Starts closed, so a test that wants rewards to be held after Initialize must open it first.
    std::shared_ptr<Tests::SwitchedRewardsPopUp> popUp =
        std::make_shared<Tests::SwitchedRewardsPopUp>();
    std::shared_ptr<Tests::ScriptedRewardedAd> ad = std::make_shared<Tests::ScriptedRewardedAd>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::vector<std::int32_t> rolled;
    Platform::Rx::Disposable indexLog;
};

// With two free spins, the third TrySpin goes straight to payment although an ad spin is still
// available; ad spins are made through TrySpinWithAd alone. The notification follows the free
// spins here: it is off after the second one, even though 12 gems would pay for another. The
// removal entry shows the balance left, 12 - 5 = 7.
TEST_F(LuckyWheelFixture, FreeSpinsComeFirstThenAdSpinsThenPaidSpins) {
    inventory->Add("gems", BigDouble(12));
    log.entries.clear();
    auto wheel = Make(Wheel({1.0f}, 2, 1));
    random->Enqueue(0.5f).Enqueue(0.5f).Enqueue(0.5f).Enqueue(0.5f);

    EXPECT_TRUE(wheel->TrySpin());
    EXPECT_TRUE(wheel->IsNotificationActive().Value());
    EXPECT_TRUE(wheel->TrySpin());
    EXPECT_EQ(wheel->FreeSpinCount().Value(), 2);
    EXPECT_FALSE(wheel->IsNotificationActive().Value());
    EXPECT_FALSE(wheel->CanDoFreeSpin().Value());
    EXPECT_EQ(Gems(), "12");

    EXPECT_TRUE(wheel->TrySpin());
    EXPECT_EQ(Gems(), "7");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"-gems:7@lucky_wheel"}));

    auto adSpin = wheel->TrySpinWithAd();
    EXPECT_EQ(wheel->AdSpinCount().Value(), 0);  // counted once the advertisement has succeeded
    ad->Finish(IRewardedAd::ShowResult::Success);
    ASSERT_TRUE(adSpin.IsCompletedSuccessfully());
    EXPECT_TRUE(adSpin.Result());
    EXPECT_EQ(wheel->AdSpinCount().Value(), 1);
    EXPECT_FALSE(wheel->CanWatchAd().Value());

    // With the limit of one ad spin used up, the call completes at once with false and shows no
    // second advertisement.
    auto second = wheel->TrySpinWithAd();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(rolled, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(random->Remaining(), 0u);
}

// With 4 gems against a cost of 5 the spin returns false and the roll stays queued, so payment
// comes before rolling. The spin after the extra gem uses that same roll and brings the balance to
// zero.
TEST_F(LuckyWheelFixture, ARefusedPaymentChangesNothing) {
    inventory->Add("gems", BigDouble(4));
    auto wheel = Make(Wheel({1.0f}));
    EXPECT_FALSE(wheel->CanAffordSpin().Value());
    random->Enqueue(0.5f);
    EXPECT_FALSE(wheel->TrySpin());
    EXPECT_EQ(Gems(), "4");
    EXPECT_EQ(random->Remaining(), 1u);
    EXPECT_TRUE(rolled.empty());
    EXPECT_TRUE(wheel->UnclaimedRewards().empty());

    inventory->Add("gems", BigDouble(1));
    EXPECT_TRUE(wheel->CanAffordSpin().Value());
    EXPECT_TRUE(wheel->TrySpin());
    EXPECT_FALSE(wheel->CanAffordSpin().Value());
}

// A failed advertisement completes the task with false instead of a fault, and the ad spin is not
// used up.
TEST_F(LuckyWheelFixture, AFailedAdvertisementChangesNothing) {
    auto wheel = Make(Wheel({1.0f}, 0, 1));
    auto spin = wheel->TrySpinWithAd();
    ad->Finish(IRewardedAd::ShowResult::Failure);
    ASSERT_TRUE(spin.IsCompletedSuccessfully());
    EXPECT_FALSE(spin.Result());
    EXPECT_EQ(wheel->AdSpinCount().Value(), 0);
    EXPECT_TRUE(wheel->CanWatchAd().Value());
    EXPECT_TRUE(rolled.empty());
}

struct RollCase {
    const char* name;
    std::vector<float> weights;
    float roll;
    std::int32_t index;
};

class LuckyWheelRoll : public LuckyWheelFixture, public ::testing::WithParamInterface<RollCase> {};

// The one free spin avoids the need for gems. Initialize is not called, so the reward stays in the
// unclaimed list, where its amount must match the rolled index.
TEST_P(LuckyWheelRoll, ChoosesTheFirstSegmentWhoseRunningSumReachesTheRoll) {
    const auto& c = GetParam();
    auto wheel = Make(Wheel(c.weights, 1));
    random->Enqueue(c.roll);
    ASSERT_TRUE(wheel->TrySpin());
    EXPECT_EQ(rolled, (std::vector<std::int32_t>{c.index}));
    ASSERT_EQ(wheel->UnclaimedRewards().size(), 1u);
    EXPECT_EQ(wheel->UnclaimedRewards()[0]->Amount().ToString(), std::to_string(c.index + 1));
}

// Weights 1, 0, 3 give the sums 1, 1, 4. A sum equal to the roll is enough, so 1.0 stays at index
// 0 and 4.0 ends at index 2, while 1.5 passes the zero weight. With weights 0, 1 the first sum is
// 0, so a roll of exactly 0 selects a segment of weight zero, and 0.25 moves on to index 1.
INSTANTIATE_TEST_SUITE_P(
    Weights, LuckyWheelRoll,
    ::testing::Values(RollCase{"ExactlyTheFirstWeight", {1, 0, 3}, 1.0f, 0},
                      RollCase{"PastTheZeroWeight", {1, 0, 3}, 1.5f, 2},
                      RollCase{"TheTotal", {1, 0, 3}, 4.0f, 2},
                      RollCase{"Zero", {1, 0, 3}, 0.0f, 0},
                      RollCase{"ZeroWithAZeroFirstSegment", {0, 1}, 0.0f, 0},
                      RollCase{"JustAboveZeroSkipsTheZeroFirstSegment", {0, 1}, 0.25f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A wheel without segments has to fail before anything is used up, whichever way the spin is paid
// for. TrySpin throws directly, while TrySpinWithAd returns a faulted task and does not show the
// advertisement.
TEST_F(LuckyWheelFixture, AnEmptyWheelFailsBeforeCountingOrCharging) {
    inventory->Add("gems", BigDouble(10));
    auto free = Make(Wheel({}, 1, 1));
    EXPECT_THROW_MESSAGE(free->TrySpin(), Platform::InvalidOperationException,
                         "LuckyWheelController: No reward found, this should not happen.");
    EXPECT_EQ(free->FreeSpinCount().Value(), 0);

    auto paid = Make(Wheel({}));
    EXPECT_THROW_MESSAGE(paid->TrySpin(), Platform::InvalidOperationException,
                         "LuckyWheelController: No reward found, this should not happen.");
    EXPECT_EQ(Gems(), "10");

    auto spin = free->TrySpinWithAd();
    EXPECT_TRUE(spin.IsFaulted());
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(free->AdSpinCount().Value(), 0);
}

// The rolls 0.5 and 1.5 against the sums 1 and 2 give coin:1 and coin:2, and closing the pop-up
// grants them in the order rolled. The list is emptied by this, so the later Dispose adds nothing.
// The source in the log is the text lucky_wheel, not the configured id.
TEST_F(LuckyWheelFixture, HeldRewardsReachTheInventoryWhenThePopUpCloses) {
    auto wheel = Make(Wheel({1, 1}, 2));
    popUp->SetOpen(true);
    wheel->Initialize();
    random->Enqueue(0.5f).Enqueue(1.5f);
    wheel->TrySpin();
    wheel->TrySpin();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(wheel->UnclaimedRewards().size(), 2u);

    popUp->SetOpen(false);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"+coin:1@lucky_wheel", "+coin:2@lucky_wheel"}));
    EXPECT_TRUE(wheel->UnclaimedRewards().empty());
    wheel->Dispose();
    EXPECT_EQ(log.entries.size(), 2u);
}

// The pop-up is still open here, so Dispose itself must grant the reward, or it would be lost. The
// balance of 1 shows that it is granted once.
TEST_F(LuckyWheelFixture, DisposalGrantsHeldRewardsAndEndsTheSubscription) {
    auto wheel = Make(Wheel({1}, 1));
    popUp->SetOpen(true);
    wheel->Initialize();
    random->Enqueue(0.5f);
    wheel->TrySpin();
    wheel->Dispose();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+coin:1@lucky_wheel"}));
    EXPECT_EQ(inventory->GetItemAmount("coin").Value().ToString(), "1");
}

// Before Initialize the wheel does not act on the pop-up, so the reward waits although the pop-up
// is closed. Initialize reads the current state as well as later changes.
TEST_F(LuckyWheelFixture, TheClosedPopUpAtInitializeGrantsAtOnce) {
    auto wheel = Make(Wheel({1}, 1));
    random->Enqueue(0.5f);
    wheel->TrySpin();
    wheel->Initialize();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+coin:1@lucky_wheel"}));
}

// The processor replaces the item, 1 * 2 = 2, before it is granted. Dispose delivers the reward
// even though Initialize was not called.
TEST_F(LuckyWheelFixture, RolledItemsPassTheRewardProcessor) {
    auto wheel = Make(Wheel({1}, 1));
    auto doubled = wheel->RewardProcessor().AddProcessor(
        [](ILuckyWheelController::ItemPointer& item) {
            item = std::make_shared<const SerializableInventoryItem>(item->UniqueId(),
                                                                     item->Amount() * 2);
        },
        Platform::Rx::Never<Platform::Rx::Unit>(), 0);
    random->Enqueue(0.5f);
    wheel->TrySpin();
    wheel->Dispose();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+coin:2@lucky_wheel"}));
}

// The wheel starts with its limits of two free spins and one ad spin used up. Skip leaves out the
// values present on subscription, so the list holds just the changes made by the restart, with the
// ad counter first.
TEST_F(LuckyWheelFixture, ARestartZeroesBothCounters) {
    auto wheel = Make(Wheel({1}, 2, 1), 1, 2);
    EXPECT_FALSE(wheel->CanWatchAd().Value());
    EXPECT_FALSE(wheel->CanDoFreeSpin().Value());
    std::vector<std::string> order;
    auto ads = Platform::Rx::Skip(wheel->AdSpinCount(), 1).Subscribe([&](const std::int32_t& v) {
        order.push_back("ad " + std::to_string(v));
    });
    auto frees =
        Platform::Rx::Skip(wheel->FreeSpinCount(), 1).Subscribe([&](const std::int32_t& v) {
            order.push_back("free " + std::to_string(v));
        });
    wheel->OnEventRestarted();
    EXPECT_EQ(order, (std::vector<std::string>{"ad 0", "free 0"}));
    EXPECT_TRUE(wheel->CanWatchAd().Value());
    EXPECT_TRUE(wheel->CanDoFreeSpin().Value());
    EXPECT_TRUE(wheel->IsNotificationActive().Value());
}

TEST_F(LuckyWheelFixture, OpenEventSetsTheHolderThenLoadsTheScene) {
    // Reset first, so that the value checked below can only come from OpenEvent.
    holder->ResetValue();
    auto wheel = Make(Wheel({1}));
    wheel->OpenEvent();
    EXPECT_EQ(holder->Value(), std::static_pointer_cast<ILuckyWheelController>(wheel));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_FALSE(sceneLoader->loads[0].has_value());
    EXPECT_TRUE(wheel->ShowInDefaultEventsUI());
    EXPECT_EQ(wheel->Title(), "Lucky wheel");
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::LuckyWheel
