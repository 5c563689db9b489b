/*
 * Drives a quest through Fulfillable, Collectible and Collected and checks what each move does to
 * its progress, its reward and the running count. Amounts sent to the condition raise its
 * progress; when that reaches the requirement, the quest's watch makes the quest Collectible, and
 * Collect then grants the reward. Test and quest share one condition object, so a test can feed it
 * and inspect it directly. The last three tests use a condition with no quest around it.
 */
#include "common/Quests/QuestController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/common/Quests/QuestTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Quests::Tests {
namespace {

enum class Action { None, Fulfil, Collect, Reset };

// One row: the saved state and progress to start from, the action, and the result. The collected
// field counts rewards granted during the test itself, so a quest saved as Collected still expects
// 0. The refused field is read only for the Collect action.
struct StateCase {
    const char* name;
    QuestState saved;
    double savedProgress;
    double required;
    Action action;
    QuestState expected;
    double expectedProgress;
    int collected;
    bool refused;
};

class QuestStateTable : public ::testing::TestWithParam<StateCase> {};

TEST_P(QuestStateTable, MovesAsTheTableSays) {
    const StateCase& c = GetParam();
    auto condition = std::make_shared<CountingCondition>(
        Described("Win {0} battles"), BigDouble(c.required), BigDouble(c.savedProgress));
    CountingQuest quest("q", c.saved, condition);
    // A condition ignores new progress while it is disabled, so the tests that count through a
    // quest enable the quest before they send amounts.
    quest.SetIsEnabled(true);
    quest.Initialize();
    switch (c.action) {
        case Action::None:
            break;
        case Action::Fulfil:
            // Count adds to the progress already there. The row with this action starts at 0, so
            // adding 10 lands exactly on the requirement of 10.
            condition->Count(c.required);
            break;
        case Action::Collect:
            // A refused Collect has to throw, and the checks after the switch then show that
            // state, progress and reward count did not move.
            if (c.refused)
                EXPECT_THROW_MESSAGE(quest.Collect(), Platform::InvalidOperationException,
                                     "Quest is not fulfillable");
            else
                quest.Collect();
            break;
        case Action::Reset:
            quest.Reset();
            break;
    }
    EXPECT_EQ(quest.State().Value(), c.expected);
    EXPECT_EQ(quest.Progress().Value(), BigDouble(c.expectedProgress));
    EXPECT_EQ(quest.collectCount, c.collected);
    // The count runs only in Fulfillable. In the other two states nothing listens to the amounts,
    // so a late one cannot disturb the full progress.
    EXPECT_EQ(condition->Counting(), c.expected == QuestState::Fulfillable);
}

// The saved state is settled during Initialize: Fulfillable with 10 of 10 becomes Collectible
// without any count, and Collectible saved with 3 of 10 shows 10. The second collect is tested by
// starting from a saved Collected and calling Collect once. With a requirement of 0, the progress
// of 0 after a reset already meets it, so the quest ends in Collectible.
INSTANTIATE_TEST_SUITE_P(
    Quests, QuestStateTable,
    ::testing::Values(StateCase{"FulfillableStaysWhileCounting", QuestState::Fulfillable, 3, 10,
                                Action::None, QuestState::Fulfillable, 3, 0, false},
                      StateCase{"SavedProgressAtTheRequirementIsCollectible",
                                QuestState::Fulfillable, 10, 10, Action::None,
                                QuestState::Collectible, 10, 0, false},
                      StateCase{"CountingToTheRequirementIsCollectible", QuestState::Fulfillable, 0,
                                10, Action::Fulfil, QuestState::Collectible, 10, 0, false},
                      StateCase{"SavedCollectibleShowsFullProgress", QuestState::Collectible, 3, 10,
                                Action::None, QuestState::Collectible, 10, 0, false},
                      StateCase{"SavedCollectedShowsFullProgress", QuestState::Collected, 0, 10,
                                Action::None, QuestState::Collected, 10, 0, false},
                      StateCase{"CollectGrantsTheReward", QuestState::Collectible, 10, 10,
                                Action::Collect, QuestState::Collected, 10, 1, false},
                      StateCase{"CollectWhileFulfillableIsRefused", QuestState::Fulfillable, 4, 10,
                                Action::Collect, QuestState::Fulfillable, 4, 0, true},
                      StateCase{"CollectTwiceIsRefused", QuestState::Collected, 10, 10,
                                Action::Collect, QuestState::Collected, 10, 0, true},
                      StateCase{"ResetCollectibleStartsOver", QuestState::Collectible, 10, 10,
                                Action::Reset, QuestState::Fulfillable, 0, 0, false},
                      StateCase{"ResetCollectedStartsOver", QuestState::Collected, 10, 10,
                                Action::Reset, QuestState::Fulfillable, 0, 0, false},
                      StateCase{"ResetFulfillableStartsOver", QuestState::Fulfillable, 4, 10,
                                Action::Reset, QuestState::Fulfillable, 0, 0, false},
                      StateCase{"ResetWithNothingRequiredIsCollectibleAtOnce",
                                QuestState::Collected, 0, 0, Action::Reset, QuestState::Collectible,
                                0, 0, false}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Entering Fulfillable starts a watch, so Initialize and two resets could leave three of them
// unless the earlier ones are ended each time.
TEST(QuestController, AResetWhileFulfillableLeavesOneFulfilmentWatch) {
    auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(10.0));
    CountingQuest quest("q", QuestState::Fulfillable, condition);
    quest.SetIsEnabled(true);
    quest.Initialize();
    quest.Reset();
    quest.Reset();
    condition->Count(10);
    quest.Collect();
    ASSERT_EQ(quest.State().Value(), QuestState::Collected);
    // A forgotten watch would take the collected quest back to Collectible when the condition
    // becomes fulfilled again, and give its reward a second time.
    condition->SetRequiredProgress(BigDouble(20.0));
    // With 10 counted, the requirement of 20 made the condition unfulfilled and 5 makes it
    // fulfilled again. That change is what a leftover watch would react to.
    condition->SetRequiredProgress(BigDouble(5.0));
    EXPECT_EQ(quest.State().Value(), QuestState::Collected);
    EXPECT_THROW_MESSAGE(quest.Collect(), Platform::InvalidOperationException,
                         "Quest is not fulfillable");
    EXPECT_EQ(quest.collectCount, 1);
}

TEST(QuestController, StatesReachTheConditionInOrder) {
    auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(2.0));
    CountingQuest quest("q", QuestState::Fulfillable, condition);
    std::vector<QuestState> seen;
    // Subscribing delivers the current state at once, which gives the first Fulfillable in the
    // list. Initialize handles that same state without announcing it again.
    auto subscription = quest.State().Subscribe([&](QuestState s) { seen.push_back(s); });
    quest.SetIsEnabled(true);
    quest.Initialize();
    condition->Count(1);
    condition->Count(1);
    quest.Collect();
    quest.Reset();
    EXPECT_EQ(seen, (std::vector<QuestState>{QuestState::Fulfillable, QuestState::Collectible,
                                             QuestState::Collected, QuestState::Fulfillable}));
    // The one reset comes from the Reset call. Initializing a Fulfillable quest does not reset the
    // condition, as that would wipe the saved progress.
    EXPECT_EQ(condition->resetCount, 1);
    subscription.Dispose();
}

TEST(QuestController, AStateOutsideTheThreeIsOutOfRange) {
    auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(2.0));
    // The constructor accepts the value 7; the error comes from Initialize, where the state is
    // first handled.
    CountingQuest quest("q", static_cast<QuestState>(7), condition);
    try {
        quest.Initialize();
        // Reached only if Initialize returns normally; without it the test would pass when nothing
        // is thrown.
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "state");
    }
}

TEST(QuestController, SetStateInternalHandlesTheNewState) {
    auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(2.0));
    CountingQuest quest("q", QuestState::Collectible, condition);
    // Handling the saved Collectible state fills the progress to 2 of 2, which the return to
    // Fulfillable below relies on.
    quest.Initialize();
    quest.SetStateInternal(QuestState::Collected);
    EXPECT_EQ(quest.State().Value(), QuestState::Collected);
    EXPECT_EQ(quest.collectCount, 0);  // no reward: only Collect grants it
    // Back to Fulfillable with the progress still full: the watch finds it fulfilled at once.
    quest.SetStateInternal(QuestState::Fulfillable);
    EXPECT_EQ(quest.State().Value(), QuestState::Collectible);
    EXPECT_FALSE(condition->Counting());
}

TEST(QuestController, DescriptionCarriesTheRequiredAmount) {
    auto condition =
        std::make_shared<CountingCondition>(Described("Defeat {0} enemies"), BigDouble(25.0));
    CountingQuest quest("q", QuestState::Fulfillable, condition);
    // The description is available before Initialize, since it needs only the text and the
    // required amount.
    EXPECT_EQ(quest.GetFulfillableConditionDescription(),
              "Defeat " + BigDouble(25.0).ToString() + " enemies");
    EXPECT_EQ(BigDouble(25.0).ToString(), "25");
}

TEST(QuestController, DisposeEndsTheCountAndTheWatch) {
    auto condition = std::make_shared<CountingCondition>(Described("x"), BigDouble(2.0));
    CountingQuest quest("q", QuestState::Fulfillable, condition);
    quest.SetIsEnabled(true);
    quest.Initialize();
    quest.Dispose();
    EXPECT_FALSE(condition->Counting());
    // A progress of 2 would meet the requirement, so an unchanged state shows that the disposed
    // quest no longer reacts.
    condition->SetProgress(BigDouble(2.0));
    EXPECT_EQ(quest.State().Value(), QuestState::Fulfillable);
}

TEST(FulfillableCondition, ProgressIsCappedAndIgnoredWhileDisabled) {
    CountingCondition condition(Described("x"), BigDouble(10.0), BigDouble(12.0));
    EXPECT_EQ(condition.Progress().Value(), BigDouble(12.0));  // saved progress is not capped
    condition.SetProgress(BigDouble(3.0));
    EXPECT_EQ(condition.Progress().Value(), BigDouble(12.0));
    condition.SetIsEnabled(true);
    condition.SetProgress(BigDouble(30.0));
    EXPECT_EQ(condition.Progress().Value(), BigDouble(10.0));
    EXPECT_TRUE(condition.IsFulfilled().Value());
    // Fulfilment follows the progress in both directions: 4 of 10 takes it back to false after the
    // capped 10 had made it true.
    condition.SetProgress(BigDouble(4.0));
    EXPECT_FALSE(condition.IsFulfilled().Value());
    condition.SetIsEnabled(false);
    condition.SetProgress(BigDouble(9.0));
    EXPECT_EQ(condition.Progress().Value(), BigDouble(4.0));
}

TEST(FulfillableCondition, EnablingTwiceCallsTheHookOnce) {
    CountingCondition condition(Described("x"), BigDouble(10.0));
    condition.SetIsEnabled(true);
    condition.SetIsEnabled(true);
    condition.SetIsEnabled(false);
    condition.SetIsEnabled(false);
    EXPECT_EQ(condition.enabledCount, 1);
    EXPECT_EQ(condition.disabledCount, 1);
}

TEST(FulfillableCondition, ResetRestartsTheCountFromZero) {
    CountingCondition condition(Described("x"), BigDouble(10.0), BigDouble(6.0));
    condition.SetIsEnabled(true);
    condition.OnStateChanged(QuestState::Fulfillable);
    condition.Reset();
    EXPECT_EQ(condition.Progress().Value(), BigDouble::Zero);
    // One start comes from OnStateChanged with Fulfillable, the other from Reset.
    EXPECT_EQ(condition.initializeCount, 2);
    EXPECT_EQ(condition.resetCount, 1);
    // If the count from before the reset were still subscribed, this amount would be added twice
    // and give 8.
    condition.Count(4);  // one running count, not two
    EXPECT_EQ(condition.Progress().Value(), BigDouble(4.0));
}

}  // namespace
}  // namespace Qor::Quests::Tests
