/*
 * Checks how a lucky draw charges for a spin, picks a slot not yet won and hands out its reward.
 * The fixture gives each draw the same inventory, random source, scene loader and holder, so a
 * test seeds currency, queues rolls, spins, and reads what those objects recorded. A successful
 * spin goes through payment, roll, animation, claim event, inventory add and growth of the won
 * list, in that order. The length of that list sets the next cost, and a restart clears it.
 */
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::LuckyDraw {
namespace {

using Items::SerializableInventoryItemCollection;
using LiveOpsEvents::Tests::InventoryLog;
using Platform::Tasks::Task;

// Slots "coin:1", "coin:2", ... with the given weights; costs as item-list texts.
std::shared_ptr<LuckyDrawConfig> Draw(std::vector<float> weights,
                                      std::vector<const char*> costs = {"hard-currency:10"}) {
    // The reward amount is the slot index plus one, so coin:2 in a log means that slot 1 paid out.
    // Passing {} for the costs gives an empty list, not the default cost of 10.
    auto config = std::make_shared<LuckyDrawConfig>();
    config->Id = "draw";
    config->Title = "Lucky draw";
    for (std::size_t i = 0; i < weights.size(); ++i)
        config->Items.push_back(
            {SerializableInventoryItemCollection::Parse("coin:" + std::to_string(i + 1)),
             weights[i], LuckyDrawItemConfig::Rarity::Epic});
    for (const char* cost : costs)
        config->CostPerSpin.push_back(SerializableInventoryItemCollection::Parse(cost));
    return config;
}

class LuckyDrawFixture : public ::testing::Test {
protected:
    std::shared_ptr<LuckyDrawController> Make(std::shared_ptr<LuckyDrawConfig> config,
                                              std::vector<std::int32_t> claimed = {}) {
        return std::make_shared<LuckyDrawController>(config, holder, std::move(claimed), inventory,
                                                     startable, sceneLoader, random);
    }

    // A spin whose animation completes at once, recording the slot it was shown.
    Task<bool> SpinNow(LuckyDrawController& draw) {
        return draw.TrySpin([this](std::int32_t slot) {
            order.push_back("animate " + std::to_string(slot));
            return Platform::Tasks::CompletedTask();
        });
    }

    std::string HardCurrency() {
        return inventory->GetItemAmount("hard-currency").Value().ToString();
    }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    // The log is bound to the inventory, which must stay declared above it because members are
    // initialised in declaration order.
    InventoryLog log{*inventory};
    std::shared_ptr<LuckyDrawControllerReactiveAsset> holder =
        std::make_shared<LuckyDrawControllerReactiveAsset>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> startable =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<LiveOpsEvents::Tests::RecordingSceneLoader> sceneLoader =
        std::make_shared<LiveOpsEvents::Tests::RecordingSceneLoader>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::vector<std::string> order;
};

// The last cost is reused once the list runs out, so four spins take 10 + 20 + 40 + 40 = 110 and
// leave 90. After the restart the cost is 10 again, which gives the final 80. The fifth slot keeps
// the board open for that fourth spin and beyond.
TEST_F(LuckyDrawFixture, SpinCostsRiseWithEachSpinAndReturnAfterARestart) {
    inventory->Add("hard-currency", BigDouble(200));
    auto draw =
        Make(Draw({1, 1, 1, 1, 1}, {"hard-currency:10", "hard-currency:20", "hard-currency:40"}));
    std::vector<std::string> charged;
    for (int spin = 0; spin < 4; ++spin) {
        const BigDouble before = inventory->GetItemAmount("hard-currency").Value();
        // A roll of zero lands in the lowest slot not yet won, hence the claimed order 0, 1, 2, 3.
        random->Enqueue(0.0f);
        auto spun = SpinNow(*draw);
        ASSERT_TRUE(spun.IsCompletedSuccessfully());
        ASSERT_TRUE(spun.Result());
        charged.push_back((before - inventory->GetItemAmount("hard-currency").Value()).ToString());
    }
    EXPECT_EQ(charged, (std::vector<std::string>{"10", "20", "40", "40"}));
    EXPECT_EQ(draw->SpinsSinceEventStart().Value(), 4);
    EXPECT_EQ(draw->ClaimedSlots().Items(), (std::vector<std::int32_t>{0, 1, 2, 3}));

    draw->OnEventRestarted();
    EXPECT_EQ(draw->SpinsSinceEventStart().Value(), 0);
    EXPECT_EQ(draw->NextSpinCost().Value().front()->Amount().ToString(), "10");
    random->Enqueue(0.0f);
    auto again = SpinNow(*draw);
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(HardCurrency(), "80");
}

// Two given slots count as two spins made, which is past the end of the two costs, so the last
// one, 20, applies. The list is kept as given, not sorted.
TEST_F(LuckyDrawFixture, TheWonSlotsGivenAtConstructionSetTheNextCost) {
    auto draw = Make(Draw({1, 1, 1}, {"hard-currency:10", "hard-currency:20"}), {2, 0});
    EXPECT_EQ(draw->SpinsSinceEventStart().Value(), 2);
    EXPECT_EQ(draw->NextSpinCost().Value().front()->Amount().ToString(), "20");
    EXPECT_EQ(draw->ClaimedSlots().Items(), (std::vector<std::int32_t>{2, 0}));
}

// 12.7 is floored to 12, and the removal entry shows the balance left, 20 - 12 = 8, not the amount
// taken. The second item of the cost, tickets, is not charged. The text after the @ sign is the
// draw's id for the payment and empty for the reward.
TEST_F(LuckyDrawFixture, TheFlooredAmountOfTheFirstCostItemIsChargedWithTheDrawsId) {
    inventory->Add("hard-currency", BigDouble(20));
    inventory->Add("tickets", BigDouble(5));
    log.entries.clear();
    auto draw = Make(Draw({1}, {"hard-currency:12.7,tickets:1"}));
    random->Enqueue(0.5f);
    auto spun = SpinNow(*draw);
    EXPECT_TRUE(spun.Result());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"-hard-currency:8@draw", "+coin:1@"}));
}

// The roll is compared with running sums over the slots still open. With weights 1, 2, 1 and slot
// 1 won, the sums are 1 for slot 0 and 2 for slot 2.
struct PickCase {
    const char* name;
    float roll;
    std::int32_t slot;
};

class LuckyDrawPick : public LuckyDrawFixture, public ::testing::WithParamInterface<PickCase> {};

TEST_P(LuckyDrawPick, SkipsWonSlotsAndChoosesTheFirstSumAboveTheRoll) {
    const auto& c = GetParam();
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make(Draw({1, 2, 1}), {1});
    random->Enqueue(c.roll);
    auto spun = SpinNow(*draw);
    ASSERT_TRUE(spun.IsCompletedSuccessfully());
    EXPECT_TRUE(spun.Result());
    EXPECT_EQ(order, (std::vector<std::string>{"animate " + std::to_string(c.slot)}));
}

// At 1.0 the first sum equals the roll but is not above it, so slot 2 is chosen. At 2.0 no sum is
// above the roll, and the pick falls back to the last open slot.
INSTANTIATE_TEST_SUITE_P(WeightsOneTwoOneWithSlotOneWon, LuckyDrawPick,
                         ::testing::Values(PickCase{"Zero", 0.0f, 0}, PickCase{"Half", 0.5f, 0},
                                           PickCase{"ExactlyOne", 1.0f, 2},
                                           PickCase{"OneAndAHalf", 1.5f, 2},
                                           PickCase{"TheTotal", 2.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sums are 1, 4, 4, and none is above 4.0. The fallback must pass over slot 2, whose weight is
// zero, and take slot 1.
TEST_F(LuckyDrawFixture, ARollOfTheTotalChoosesTheLastSlotThatCanBeWon) {
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make(Draw({1, 3, 0}));
    random->Enqueue(4.0f);
    auto spun = SpinNow(*draw);
    EXPECT_TRUE(spun.Result());
    EXPECT_EQ(order, (std::vector<std::string>{"animate 1"}));
}

// Both draws could be paid for but have nothing to win: one has every slot won, the other has only
// a slot of weight zero left. The failure arrives through the returned task, before any currency
// is removed.
TEST_F(LuckyDrawFixture, ADrawThatCannotSucceedChargesNothing) {
    inventory->Add("hard-currency", BigDouble(100));
    log.entries.clear();
    auto full = Make(Draw({1, 1}), {0, 1});
    auto spun = SpinNow(*full);
    ASSERT_TRUE(spun.IsFaulted());
    EXPECT_THROW_MESSAGE(std::rethrow_exception(spun.Exception()),
                         Platform::InvalidOperationException, "No lucky draw item was selected.");

    auto weightless = Make(Draw({1, 0}), {0});
    auto second = SpinNow(*weightless);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(random->Remaining(), 0u);
}

// With 9 against a cost of 10 the spin completes with false, not with a fault. The roll still in
// the queue shows that payment comes before the random source is read.
TEST_F(LuckyDrawFixture, ARefusedPaymentChangesNothing) {
    inventory->Add("hard-currency", BigDouble(9));
    auto draw = Make(Draw({1}));
    random->Enqueue(0.5f);
    auto spun = SpinNow(*draw);
    ASSERT_TRUE(spun.IsCompletedSuccessfully());
    EXPECT_FALSE(spun.Result());
    EXPECT_EQ(random->Remaining(), 1u);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(draw->SpinsSinceEventStart().Value(), 0);
}

TEST_F(LuckyDrawFixture, EffectsFollowPaymentAnimationClaimAddAndGrowth) {
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make(Draw({1, 1}, {"hard-currency:10", "hard-currency:20"}));
    auto claimedLog = draw->OnSlotClaimed().Subscribe(
        [this](const std::int32_t& slot) { order.push_back("claimed " + std::to_string(slot)); });
    auto adds = inventory->ObserveAdd().Subscribe([this](const Items::InventoryItemEvent& e) {
        order.push_back("add " + e.item->UniqueId());
    });
    auto removes = inventory->ObserveRemove().Subscribe(
        [this](const Items::InventoryItemEvent&) { order.push_back("pay"); });
    // Skip drops the current cost, which is delivered on subscription. The callback also reads the
    // won count, so its entry proves that the count had already grown to 1 when the new cost was
    // published.
    auto costs =
        Platform::Rx::Skip(draw->NextSpinCost(), 1)
            .Subscribe([&](const ILuckyDrawController::CostItems& cost) {
                order.push_back("cost " + cost.front()->Amount().ToString() + " after " +
                                std::to_string(draw->SpinsSinceEventStart().Value()) + " won");
            });

    std::optional<Platform::Tasks::CompletionSource<>> animation;
    // With sums 1 and 2, a roll of 1.5 selects slot 1.
    random->Enqueue(1.5f);
    auto spun = draw->TrySpin([&](std::int32_t slot) {
        order.push_back("animate " + std::to_string(slot));
        animation.emplace();
        return animation->Task();
    });
    EXPECT_EQ(order, (std::vector<std::string>{"pay", "animate 1"}));
    auto second = SpinNow(*draw);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(second.Result());  // refused while the first one runs

    // Completing the source runs the rest of the spin inside this call, so the checks below need
    // no waiting.
    animation->TrySetResult();
    ASSERT_TRUE(spun.IsCompletedSuccessfully());
    EXPECT_TRUE(spun.Result());
    EXPECT_EQ(order, (std::vector<std::string>{"pay", "animate 1", "claimed 1", "add coin",
                                               "cost 20 after 1 won"}));
    EXPECT_FALSE(draw->IsSpinning());
}

// The animation's fault becomes the fault of the spin. The 10 already paid is not returned, and
// IsSpinning must still go back to false, or later spins would be refused.
TEST_F(LuckyDrawFixture, AFailedAnimationKeepsThePaymentAndWinsNothing) {
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make(Draw({1}));
    random->Enqueue(0.5f);
    auto spun = draw->TrySpin([](std::int32_t) -> Task<void> {
        return Platform::Tasks::FromException<void>(
            std::make_exception_ptr(Platform::InvalidOperationException("animation broke")));
    });
    EXPECT_TRUE(spun.IsFaulted());
    EXPECT_EQ(HardCurrency(), "0");
    EXPECT_EQ(draw->ClaimedSlots().Count(), 0);
    EXPECT_FALSE(draw->IsSpinning());
}

// The notification needs both a balance that covers the next cost and an open slot. The final
// balance, 100 - 20 = 80, would still cover a cost of 20, so the last check rests on the full
// board alone.
TEST_F(LuckyDrawFixture, TheNotificationFollowsCurrencyCostAndBoard) {
    auto draw = Make(Draw({1, 1}, {"hard-currency:10", "hard-currency:20"}));
    EXPECT_FALSE(draw->IsNotificationActive().Value());
    inventory->Add("hard-currency", BigDouble(10));
    EXPECT_TRUE(draw->IsNotificationActive().Value());
    random->Enqueue(0.5f);
    EXPECT_TRUE(SpinNow(*draw).Result());
    EXPECT_FALSE(draw->IsNotificationActive().Value());  // the next spin costs 20
    inventory->Add("hard-currency", BigDouble(100));
    EXPECT_TRUE(draw->IsNotificationActive().Value());
    random->Enqueue(0.5f);
    EXPECT_TRUE(SpinNow(*draw).Result());
    EXPECT_FALSE(draw->IsNotificationActive().Value());  // every slot is won
}

TEST_F(LuckyDrawFixture, TheStartableConditionIsReadOnlyOnReevaluation) {
    inventory->Add("hard-currency", BigDouble(10));
    startable->Set(false);
    auto draw = Make(Draw({1}));
    EXPECT_FALSE(draw->IsNotificationActive().Value());
    // Setting the property triggers nothing by itself; the inventory change below is what makes
    // the notification read it again.
    startable->Set(true);
    EXPECT_FALSE(draw->IsNotificationActive().Value());
    inventory->Add("hard-currency", BigDouble(1));
    EXPECT_TRUE(draw->IsNotificationActive().Value());
}

// Reading Items runs the processors each time, so the marker is called three times: for the direct
// read, for the grant during the spin, and for the read after it. The grant still sees the slot as
// unclaimed, the last read as claimed.
TEST_F(LuckyDrawFixture, SlotRewardsPassThePipelineWithTheirClaimedState) {
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make(Draw({1, 1}));
    auto& rewards = draw->GetRewardsForSlot(0);
    EXPECT_EQ(&rewards, &draw->GetRewardsForSlot(0));
    std::vector<bool> seenClaimed;
    auto marker = draw->RewardsProcessingPipeline().AddProcessor(
        [&](LuckyDrawProcessingReward& reward) {
            seenClaimed.push_back(reward.IsClaimed);
            reward.Item = std::make_shared<const Items::SerializableInventoryItem>(
                reward.Item->UniqueId(), reward.Item->Amount() * 3);
        },
        Platform::Rx::Never<Platform::Rx::Unit>(), 0);
    int updates = 0;
    auto watch =
        Platform::Rx::Skip(rewards, 1).Subscribe([&](const ILuckyDrawController::SlotRewards&) {
            ++updates;
        });
    EXPECT_EQ(rewards.Value()->Items().front()->Amount().ToString(), "3");
    EXPECT_EQ(updates, 0);

    random->Enqueue(0.5f);
    EXPECT_TRUE(SpinNow(*draw).Result());
    EXPECT_EQ(inventory->GetItemAmount("coin").Value().ToString(), "3");
    rewards.Value()->Items();
    EXPECT_EQ(seenClaimed, (std::vector<bool>{false, false, true}));
    marker.Dispose();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(draw->GetRarityForSlot(1), LuckyDrawItemConfig::Rarity::Epic);
    EXPECT_THROW(draw->GetRewardsForSlot(2), Platform::ArgumentOutOfRangeException);
}

TEST_F(LuckyDrawFixture, OpenEventSetsTheHolderThenLoadsThePage) {
    holder->ResetValue();
    auto draw = Make(Draw({1}));
    draw->OpenEvent();
    EXPECT_EQ(holder->Value(), std::static_pointer_cast<ILuckyDrawController>(draw));
    ASSERT_EQ(sceneLoader->loads.size(), 1u);
    EXPECT_FALSE(sceneLoader->loads[0].has_value());
    EXPECT_TRUE(draw->ShowInDefaultEventsUI());
    EXPECT_EQ(draw->Title(), "Lucky draw");
}

// Both lists are rejected during construction. In the second, the first cost is valid and the lone
// comma yields no item, so the check has to look past the first entry.
TEST_F(LuckyDrawFixture, AConfigurationWithoutCostsIsRefused) {
    EXPECT_THROW_MESSAGE(Make(Draw({1}, {})), Platform::ArgumentException,
                         "A lucky draw needs at least one cost per spin.");
    EXPECT_THROW_MESSAGE(Make(Draw({1}, {"hard-currency:10", ","})), Platform::ArgumentException,
                         "Every cost per spin of a lucky draw needs an item.");
}

}  // namespace
}  // namespace Qor::LuckyDraw
