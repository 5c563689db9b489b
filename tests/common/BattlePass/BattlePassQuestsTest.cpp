/*
 * Tests how quests feed a battle pass and when they are reset, using a fake clock and hand-driven
 * frames. A test adds its quests first, then calls Make to build the pass and the reset handler
 * over them, and from there moves time with FrameAt. The handler compares the local calendar day
 * of its last daily and weekly resets with the current one, so the process's time zone is fixed
 * for the duration of each test. Conditions are counted by hand to bring a quest to Collectible,
 * which makes a later reset visible as a return to Fulfillable.
 */
#include "common/BattlePass/BattlePassQuestController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "tests/common/BattlePass/BattlePassTestSupport.h"
#include "tests/common/Quests/QuestTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::BattlePass::Tests {
namespace {

using Mode = BattlePassQuestConfig::ResetMode;
using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Quests::QuestState;
using Quests::Tests::CountingCondition;
using Quests::Tests::Described;

DateTimeOffset At(const char* text) { return DateTimeOffset::Parse(text); }

// The default reward of 10 is what the collecting test expects to see as pass progress.
std::shared_ptr<BattlePassQuestConfig> QuestConfig(std::string id, Mode mode, int reward = 10) {
    auto config = std::make_shared<BattlePassQuestConfig>();
    config->Id = std::move(id);
    config->Reset = mode;
    config->RewardedBattlePassProgress = reward;
    config->Condition = Described("Win {0} battles");
    return config;
}

// Runs in the Europe/Berlin zone (clocks go forward on 2024-03-31 and back on 2024-10-27),
// restoring the process's zone afterwards.
class BattlePassQuests : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv changes the variable.
        if (const char* old = std::getenv("TZ")) previous = old;
        // Kept apart from the text, since an empty TZ and an unset one must be restored
        // differently.
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read the changed TZ; local time conversions could otherwise go on
        // using the earlier zone.
        tzset();
        // Noon UTC in July is 14:00 in Berlin, an offset of 120 minutes. Failing here skips the
        // test body, so the date checks never run in a wrong zone.
        ASSERT_EQ(At("2024-07-01T12:00:00Z").ToLocalTime().OffsetMinutes(), 120)
            << "the time zone data for Europe/Berlin is missing (the tzdata package)";
    }
    void TearDown() override {
        for (auto& quest : quests) quest->Dispose();
        // TearDown also runs when SetUp has failed, and then Make was not called and there is no
        // handler.
        if (handler) handler->Dispose();
        // The holders and the objects they hold refer to each other, as in the container.
        passBinding->SetValue(nullptr);
        activePass->SetValue(nullptr);
        activeHandler->SetValue(nullptr);
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Must be called before Make, which copies the list of quests. The condition and the quest are
    // appended together, so one index addresses both in conditions and quests.
    std::shared_ptr<BattlePassQuestController> AddQuest(
        std::string id, Mode mode, QuestState state = QuestState::Fulfillable) {
        auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(3.0));
        conditions.push_back(condition);
        // The quest receives the holder passBinding rather than a pass, because the pass is made
        // later and itself needs the finished quest list.
        auto quest = std::make_shared<BattlePassQuestController>(QuestConfig(std::move(id), mode),
                                                                 passBinding, state, condition);
        quests.push_back(quest);
        return quest;
    }

    // Makes the pass and the handler over the quests added so far.
    void Make(DateTimeOffset lastDaily, DateTimeOffset lastWeekly) {
        IBattlePassController::QuestList list(quests.begin(), quests.end());
        pass = MakeController(MakeConfig({0, 10, 25, 45}), inventory, {}, list, activePass);
        // The order matters: the holder is filled before the quests are initialized, so they can
        // find the pass, and the handler is built once both exist. The reset counter is subscribed
        // before the event is enabled and before the first frame, so it misses none of the resets
        // the tests count.
        passBinding->SetValue(pass);
        for (auto& quest : quests) quest->Initialize();
        handler = std::make_shared<BattlePassQuestResetHandler>(
            lastDaily, lastWeekly, list, pass, clock, activePass, activeHandler, ticks);
        handler->Initialize();
        resets = handler->OnAnyQuestReset().Subscribe([this] { ++anyResets; });
        pass->OnEventEnable();
    }
    // Sets the time and then runs a single frame, which is when the handler looks for due resets.
    // Setting the clock alone resets nothing.
    void FrameAt(const char* now) {
        clock->SetFakeNow(At(now));
        ticks->Frame();
    }
    // Three counts meet the target of 3 given in AddQuest. The event must be enabled by then,
    // because a quest ignores counts outside the window.
    void Fulfil(int quest) {
        conditions[quest]->Count(3);
        ASSERT_EQ(quests[quest]->State().Value(), QuestState::Collectible);
    }

    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<BattlePassControllerReactiveAsset> passBinding =
        ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>("bp");
    std::shared_ptr<BattlePassControllerReactiveAsset> activePass =
        ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>();
    std::shared_ptr<BattlePassQuestResetHandlerReactiveAsset> activeHandler =
        ReactiveAssets::LoadAsset<BattlePassQuestResetHandlerReactiveAsset>();
    std::vector<std::shared_ptr<CountingCondition>> conditions;
    std::vector<std::shared_ptr<BattlePassQuestController>> quests;
    std::shared_ptr<BattlePassController> pass;
    std::shared_ptr<BattlePassQuestResetHandler> handler;
    Platform::Rx::Disposable resets;
    int anyResets = 0;

private:
    std::string previous;
    bool hadZone = false;
};

TEST_F(BattlePassQuests, ACollectedQuestAddsItsProgressOnce) {
    AddQuest("win", Mode::BattlePass);
    Make(At("2024-01-10T08:00:00+01:00"), At("2024-01-10T08:00:00+01:00"));
    Fulfil(0);
    quests[0]->Collect();
    EXPECT_EQ(pass->Progress().Value(), 10);
    // The second Collect must throw before it touches the pass, so progress stays at 10 instead of
    // becoming 20.
    EXPECT_THROW_MESSAGE(quests[0]->Collect(), Platform::InvalidOperationException,
                         "Quest is not fulfillable");
    EXPECT_EQ(pass->Progress().Value(), 10);
    EXPECT_EQ(quests[0]->Id(), "win");
}

TEST_F(BattlePassQuests, ANewRecordResetsBothOnTheFirstFrameAndTheActiveHandlerIsSet) {
    AddQuest("daily", Mode::Daily, QuestState::Collected);
    AddQuest("weekly", Mode::Weekly, QuestState::Collected);
    // Default dates stand for a record with no earlier reset. Both resets are then due, and each
    // raises the common event once, which gives the count of 2.
    Make(DateTimeOffset(), DateTimeOffset());
    EXPECT_EQ(activeHandler->Value(), handler);
    EXPECT_EQ(anyResets, 0);  // nothing before the next frame
    FrameAt("2024-01-10T08:00:00+01:00");
    EXPECT_EQ(anyResets, 2);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    EXPECT_EQ(quests[1]->State().Value(), QuestState::Fulfillable);
    EXPECT_TRUE(
        handler->LastDailyQuestReset().Value().EqualsExact(At("2024-01-10T08:00:00+01:00")));
    EXPECT_TRUE(
        handler->LastWeeklyQuestReset().Value().EqualsExact(At("2024-01-10T08:00:00+01:00")));
}

TEST_F(BattlePassQuests, TheDailyResetComesWithTheFirstFrameOfTheNextLocalDay) {
    AddQuest("daily", Mode::Daily);
    AddQuest("weekly", Mode::Weekly);
    Make(At("2024-01-10T23:59:00+01:00"), At("2024-01-10T23:59:00+01:00"));
    Fulfil(0);
    Fulfil(1);
    FrameAt("2024-01-10T23:59:59+01:00");
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Collectible);
    // One second remains until local midnight. With three arguments TimeSpan takes hours, minutes
    // and seconds; the four-argument form used further down starts with days.
    EXPECT_EQ(handler->GetTimeUntilNextDailyQuestReset(), TimeSpan(0, 0, 1));
    // 23:00 UTC is already the 11th in Berlin.
    FrameAt("2024-01-10T23:00:00Z");
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    EXPECT_EQ(quests[1]->State().Value(), QuestState::Collectible);
    EXPECT_EQ(anyResets, 1);
    EXPECT_EQ(handler->GetTimeUntilNextDailyQuestReset(), TimeSpan(1, 0, 0, 0));
    // A later frame on the same local day must not reset again, so the count stays at 1.
    FrameAt("2024-01-11T12:00:00+01:00");
    EXPECT_EQ(anyResets, 1);
}

// Whole calendar days count, not elapsed hours. From the 10th at 15:00 to the 17th at 00:00 only 6
// days and 9 hours pass, yet the reset is due because the 17th is the seventh day after the 10th.
TEST_F(BattlePassQuests, TheWeeklyResetComesOnTheSeventhDayAfterTheLast) {
    AddQuest("weekly", Mode::Weekly);
    Make(At("2024-01-10T15:00:00+01:00"), At("2024-01-10T15:00:00+01:00"));
    Fulfil(0);
    FrameAt("2024-01-16T23:59:00+01:00");  // day D+6
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Collectible);
    EXPECT_EQ(handler->GetTimeUntilNextWeeklyQuestReset(), TimeSpan(0, 0, 1, 0));
    FrameAt("2024-01-17T00:00:00+01:00");  // day D+7
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    EXPECT_TRUE(
        handler->LastWeeklyQuestReset().Value().EqualsExact(At("2024-01-17T00:00:00+01:00")));
    EXPECT_EQ(handler->GetTimeUntilNextWeeklyQuestReset(), TimeSpan(7, 0, 0, 0));
}

struct DaylightCase {
    const char* name;
    const char* lastReset;
    const char* now;
    TimeSpan untilNext;
};

class DaylightSavingDays : public BattlePassQuests,
                           public ::testing::WithParamInterface<DaylightCase> {};

// The frame falls exactly on local midnight, so the remaining wait is the full length of the day
// that has just begun.
TEST_P(DaylightSavingDays, ResetAtLocalMidnightAndWaitTheRealLengthOfTheDay) {
    AddQuest("daily", Mode::Daily);
    Make(At(GetParam().lastReset), At(GetParam().lastReset));
    Fulfil(0);
    FrameAt(GetParam().now);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    EXPECT_EQ(handler->GetTimeUntilNextDailyQuestReset(), GetParam().untilNext);
}

// On 31 March the day starts at +01:00 and the next midnight is at +02:00, so it lasts 23 hours.
// On 27 October the offset changes from +02:00 to +01:00 and the day lasts 25.
INSTANTIATE_TEST_SUITE_P(
    BattlePass, DaylightSavingDays,
    ::testing::Values(DaylightCase{"TwentyThreeHourDay", "2024-03-30T22:00:00+01:00",
                                   "2024-03-31T00:00:00+01:00", TimeSpan(23, 0, 0)},
                      DaylightCase{"TwentyFiveHourDay", "2024-10-26T22:00:00+02:00",
                                   "2024-10-27T00:00:00+02:00", TimeSpan(25, 0, 0)}),
    [](const ::testing::TestParamInfo<DaylightCase>& info) {
        return std::string(info.param.name);
    });

// The last reset lies on the 12th, so an earlier date is not treated as a new day. Returning to
// the evening of the 12th is still the same day and resets nothing either.
TEST_F(BattlePassQuests, AClockSetBackResetsNothingAndTheWaitGrows) {
    AddQuest("daily", Mode::Daily);
    AddQuest("weekly", Mode::Weekly);
    Make(At("2024-01-12T10:00:00+01:00"), At("2024-01-12T10:00:00+01:00"));
    Fulfil(0);
    Fulfil(1);
    FrameAt("2024-01-10T10:00:00+01:00");
    FrameAt("2024-01-12T23:00:00+01:00");
    EXPECT_EQ(anyResets, 0);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Collectible);
    // Moves the clock without a frame, to read only the waits. From the 10th at 10:00 the next
    // daily reset, on the 13th at 00:00, is 2 days and 14 hours away; the weekly one, on the 19th,
    // is 8 days and 14 hours away.
    clock->SetFakeNow(At("2024-01-10T10:00:00+01:00"));
    EXPECT_EQ(handler->GetTimeUntilNextDailyQuestReset(), TimeSpan(2, 14, 0, 0));
    EXPECT_EQ(handler->GetTimeUntilNextWeeklyQuestReset(), TimeSpan(8, 14, 0, 0));
    FrameAt("2024-01-13T00:00:00+01:00");
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
}

TEST_F(BattlePassQuests, ARestartStampsBothDatesAndResetsOnlyBattlePassQuests) {
    AddQuest("season", Mode::BattlePass);
    AddQuest("daily", Mode::Daily);
    Make(At("2024-01-10T08:00:00+01:00"), At("2024-01-10T08:00:00+01:00"));
    Fulfil(0);
    Fulfil(1);
    std::vector<std::string> events;
    auto daily = handler->OnDailyQuestReset().Subscribe([&] { events.push_back("daily"); });
    auto weekly = handler->OnWeeklyQuestReset().Subscribe([&] { events.push_back("weekly"); });
    // No frame follows, so the events and stamps checked below come from the restart itself.
    clock->SetFakeNow(At("2024-01-10T18:00:00+01:00"));
    pass->OnEventRestarted();
    EXPECT_EQ(events, (std::vector<std::string>{"daily", "weekly"}));
    EXPECT_EQ(anyResets, 2);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    // The daily event is raised and its date stamped, but the daily quest keeps its state; only
    // the quest in BattlePass mode returns to Fulfillable.
    EXPECT_EQ(quests[1]->State().Value(), QuestState::Collectible);
    EXPECT_TRUE(
        handler->LastDailyQuestReset().Value().EqualsExact(At("2024-01-10T18:00:00+01:00")));
    EXPECT_TRUE(
        handler->LastWeeklyQuestReset().Value().EqualsExact(At("2024-01-10T18:00:00+01:00")));
    // The callbacks hold a reference to the local events list, while the handler lives on in the
    // fixture until TearDown, so they are detached before the list goes away.
    daily.Dispose();
    weekly.Dispose();
}

TEST_F(BattlePassQuests, QuestsCountOnlyWhileTheWindowRuns) {
    AddQuest("win", Mode::BattlePass);
    Make(At("2024-01-10T08:00:00+01:00"), At("2024-01-10T08:00:00+01:00"));
    pass->OnEventDisable();
    // Counts made while the event is disabled are dropped, not saved up: progress stays at zero,
    // and after enabling the quest needs three new counts.
    conditions[0]->Count(3);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Fulfillable);
    EXPECT_EQ(quests[0]->Progress().Value(), BigDouble::Zero);
    pass->OnEventEnable();
    conditions[0]->Count(3);
    EXPECT_EQ(quests[0]->State().Value(), QuestState::Collectible);
}

}  // namespace
}  // namespace Qor::BattlePass::Tests
