/*
 * Checks that the save record of a battle pass follows the live pass: it is seeded when none
 * exists, kept when one was read, and updated after progress, claims, resets, a restart and quest
 * changes. The fixture wires the pass, its reset handler and an optional quest around a fake clock
 * and hand-driven frames. Start then attaches the save controller, which writes into the shared
 * collection and signals changes. A test with a stored record must add it between construction and
 * Start.
 */
#include "common/BattlePass/Saving/BattlePassSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/BattlePass/BattlePassQuestController.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/common/BattlePass/BattlePassTestSupport.h"
#include "tests/common/Quests/QuestTestSupport.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::BattlePass::Tests {
namespace {

namespace S = Platform::Serialization;
using BigNumbers::PackedBigNumberExtensions::ToBigNumber;
using Platform::DateTimeOffset;
using Quests::QuestState;

struct Fixture {
    std::shared_ptr<BattlePassConfig> config = MakeConfig({0, 10, 25, 45, 70});
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    std::shared_ptr<BattlePassControllerReactiveAsset> passBinding =
        ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>("bp");
    std::shared_ptr<BattlePassControllerReactiveAsset> activePass =
        ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>();
    std::shared_ptr<BattlePassQuestResetHandlerReactiveAsset> activeHandler =
        ReactiveAssets::LoadAsset<BattlePassQuestResetHandlerReactiveAsset>();
    // Completes at a count of 4. The test keeps this pointer to drive the quest's progress
    // directly.
    std::shared_ptr<Quests::Tests::CountingCondition> condition =
        std::make_shared<Quests::Tests::CountingCondition>(Quests::Tests::Described("x"),
                                                           BigDouble(4.0));
    std::shared_ptr<BattlePassQuestController> quest;
    std::shared_ptr<BattlePassController> pass;
    std::shared_ptr<BattlePassQuestResetHandler> handler;
    std::shared_ptr<BattlePassSaveDataCollection> collection =
        std::make_shared<BattlePassSaveDataCollection>();
    std::unique_ptr<BattlePassSaveDataController> controller;
    int signals = 0;
    Platform::Rx::Disposable signalWatch;

    // The pass takes the quest list, so the quest must exist first, yet the quest also needs the
    // pass. It is therefore given the holder, which is filled once the pass exists, and is
    // initialised after that.
    explicit Fixture(Saved saved, bool withQuest = false) {
        IBattlePassController::QuestList quests;
        if (withQuest) {
            auto questConfig = std::make_shared<BattlePassQuestConfig>();
            questConfig->Id = "daily-win";
            questConfig->Reset = BattlePassQuestConfig::ResetMode::Daily;
            questConfig->RewardedBattlePassProgress = 5;
            questConfig->Condition = Quests::Tests::Described("x");
            quest = std::make_shared<BattlePassQuestController>(questConfig, passBinding,
                                                                QuestState::Fulfillable, condition);
            quests.push_back(quest);
        }
        pass = MakeController(config, inventory, saved, quests, activePass);
        passBinding->SetValue(pass);
        if (quest) quest->Initialize();
        handler = std::make_shared<BattlePassQuestResetHandler>(DateTimeOffset(), DateTimeOffset(),
                                                                quests, pass, clock, activePass,
                                                                activeHandler, ticks);
        handler->Initialize();
    }
    void Start() {
        BattlePassSaveDataController::ResetHandlersById handlers;
        handlers.Add("bp", handler);
        controller = std::make_unique<BattlePassSaveDataController>(
            collection, std::vector<std::shared_ptr<IBattlePassController>>{pass},
            std::move(handlers));
        // Subscribed before Initialize so that a signal sent while the record is being seeded is
        // counted as well.
        signalWatch = controller->OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
        controller->Initialize();
    }
    // The watch goes first so that teardown adds no signals, and the save controller is disposed
    // before the handler and quest it was attached to. The controller is null if Start was not
    // called.
    ~Fixture() {
        signalWatch.Dispose();
        if (controller) controller->Dispose();
        handler->Dispose();
        if (quest) quest->Dispose();
        // The holders and the objects they hold refer to each other, as in the container.
        passBinding->SetValue(nullptr);
        activePass->SetValue(nullptr);
        activeHandler->SetValue(nullptr);
    }
    // Call it once a record exists under "bp". The reference is to the shared record itself, so
    // later changes show through it.
    BattlePassSaveData& Record() { return *collection->Items.At("bp"); }
};

// The collection is empty, so Start writes the pass's own values: the claim {1, 3}, progress 120,
// and track 0, which the pass unlocks itself although the saved list is empty. No frame runs, so
// both reset times keep their defaults.
TEST(BattlePassSaveDataController, AFirstStartSeedsTheRecordFromThePass) {
    Fixture f({{{1, 3}}, {}, 120, 0});
    f.Start();
    // The seeded record, before the first frame's resets, is the 83-byte example.
    EXPECT_EQ(Qor::Tests::HexText(S::Serialize(f.Record())),
              Qor::Tests::HexText(Qor::Tests::Hex("08 0A 08 0C 04 04 10 10 04 "
                                                  "FD FF FF FF 02 00 00 00 62 70 "
                                                  "01 00 00 00 00 00 00 00 "
                                                  "01 00 00 00 01 00 00 00 03 00 00 00 "
                                                  "78 00 00 00 "
                                                  "00 00 00 00 "
                                                  "00*16 00*16 "
                                                  "00 00 00 00")));
    EXPECT_EQ(S::Serialize(f.Record()).size(), 83u);
    EXPECT_EQ(f.signals, 1);
}

TEST(BattlePassSaveDataController, EveryChangeOfThePassReachesTheRecord) {
    Fixture f({{}, {}, 0, 0});
    f.Start();
    // 30 passes the thresholds 10 and 25, so levels 1 and 2 can be claimed. They are claimed in
    // reverse to show that the record keeps claim order, not level order.
    f.pass->AddProgress(30);
    EXPECT_EQ(f.Record().Progress, 30);
    f.pass->ClaimReward(0, 2);
    f.pass->ClaimReward(0, 1);
    EXPECT_EQ(f.Record().ClaimedItems, (std::vector<ClaimedItem>{{0, 2}, {0, 1}}));
    // The clock has to move before the frame, because the reset times recorded on that frame are
    // the clock's current time.
    f.clock->SetFakeNow(DateTimeOffset::Parse("2024-01-10T08:00:00Z"));
    f.ticks->Frame();
    EXPECT_EQ(f.Record().LastDailyQuestReset, DateTimeOffset::Parse("2024-01-10T08:00:00Z"));
    EXPECT_EQ(f.Record().LastWeeklyQuestReset, DateTimeOffset::Parse("2024-01-10T08:00:00Z"));
    // The total of 230 is 160 past the last threshold of 70, and a repeatable reward takes 20, so
    // one can be claimed.
    f.pass->AddProgress(200);
    f.pass->ClaimRepeatableReward();
    EXPECT_EQ(f.Record().RepeatableRewardClaimedCount, 1);
    // A restart changes several fields, so the test asks for more signals than this rather than an
    // exact number.
    const int before = f.signals;
    f.clock->SetFakeNow(DateTimeOffset::Parse("2024-01-11T08:00:00Z"));
    f.pass->OnEventRestarted();
    EXPECT_GT(f.signals, before);
    EXPECT_TRUE(f.Record().ClaimedItems.empty());
    // A restart puts the unlocked list back to the default track, while the repeatable claim count
    // below stays at 1.
    EXPECT_EQ(f.Record().UnlockedTracks, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(f.Record().Progress, 0);
    EXPECT_EQ(f.Record().RepeatableRewardClaimedCount, 1);
    EXPECT_EQ(f.Record().LastDailyQuestReset, DateTimeOffset::Parse("2024-01-11T08:00:00Z"));
}

TEST(BattlePassSaveDataController, AReadRecordKeepsItsListsUntilTheyChange) {
    Fixture f({{}, {1}, 0, 0});
    auto stored = std::make_shared<BattlePassSaveData>();
    stored->Id = "bp";
    stored->UnlockedTracks = {1};
    // Added before Start, so the save controller finds a record under the pass id and keeps it
    // instead of seeding one.
    f.collection->Items.Add("bp", stored);
    f.Start();
    // Track 0, unlocked by default on construction, is not appended to the stored list.
    EXPECT_EQ(f.Record().UnlockedTracks, (std::vector<std::int32_t>{1}));
}

TEST(BattlePassSaveDataController, QuestEntriesFollowStateAndProgressOnEveryChange) {
    Fixture f({{}, {}, 0, 0}, true);
    f.Start();
    // Bound once, so the later checks pass only if the controller updates this same entry in place
    // instead of replacing it.
    auto& entry = *f.Record().QuestSaveData.At("daily-win");
    EXPECT_EQ(entry.State, QuestState::Fulfillable);
    ASSERT_TRUE(entry.Progress.has_value());
    f.pass->OnEventEnable();
    f.condition->Count(1);
    EXPECT_EQ(ToBigNumber(entry.Progress), BigDouble(1.0));
    f.condition->Count(3);
    EXPECT_EQ(entry.State, QuestState::Collectible);
    f.quest->Collect();
    EXPECT_EQ(entry.State, QuestState::Collected);
    // Collecting pays the configured 5 progress to the pass, and that change reaches the record
    // like any other progress.
    EXPECT_EQ(f.Record().Progress, 5);
}

}  // namespace
}  // namespace Qor::BattlePass::Tests
