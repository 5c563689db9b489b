/*
 * Feeds quest conditions from four event subjects and checks the progress, state and description
 * of a quest built on them. The factory turns a configuration and a starting amount into a
 * condition, and a quest that is both initialized and enabled gains one for an event of the
 * configured kind until the target is reached. Disposing the quest ends its subscription.
 */
#include "project/Domain/Quests/GameQuestCondition.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rx/Subject.h"
#include "tests/common/Quests/QuestTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Quests {
namespace {

using Platform::Rx::Subject;
using Platform::Rx::Unit;
using Qor::Quests::QuestState;

struct Fixture {
    // Declared before the factory because members are built in declaration order and the factory's
    // events are made from these subjects.
    Subject<Unit> enemies, stages, chests, levels;
    GameQuestConditionFactory factory{GameQuestEvents{enemies, stages, chests, levels}};
};

struct EventCase {
    // Becomes the test name suffix, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    GameQuestEvent event;
};

class GameQuestEventKinds : public ::testing::TestWithParam<EventCase> {};

TEST_P(GameQuestEventKinds, EachEventOfTheKindCountsOne) {
    Fixture f;
    auto config = std::make_shared<GameQuestConditionConfig>("Do it {0} times", GetParam().event,
                                                             BigDouble(3.0));
    // Starts at 1 of 3, so two matching events reach the target.
    auto condition = f.factory.Create(config, BigDouble(1.0));
    Qor::Quests::Tests::CountingQuest quest("q", QuestState::Fulfillable, condition);
    quest.SetIsEnabled(true);
    quest.Initialize();
    // The order has to match the numeric values of GameQuestEvent, because the enum value is used
    // as the index below.
    Subject<Unit>* sources[] = {&f.enemies, &f.stages, &f.chests, &f.levels};
    for (int i = 0; i < 4; ++i)
        if (i != static_cast<int>(GetParam().event)) sources[i]->OnNext(Unit{});
    EXPECT_EQ(quest.Progress().Value(), BigDouble(1.0));  // other kinds count nothing
    Subject<Unit>& mine = *sources[static_cast<int>(GetParam().event)];
    mine.OnNext(Unit{});
    EXPECT_EQ(quest.Progress().Value(), BigDouble(2.0));
    mine.OnNext(Unit{});
    EXPECT_EQ(quest.State().Value(), QuestState::Collectible);
    // One event beyond the target: progress stays at 3 instead of going to 4.
    mine.OnNext(Unit{});
    EXPECT_EQ(quest.Progress().Value(), BigDouble(3.0));
    EXPECT_EQ(quest.GetFulfillableConditionDescription(), "Do it 3 times");
    quest.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Quests, GameQuestEventKinds,
    ::testing::Values(EventCase{"EnemyDefeated", GameQuestEvent::EnemyDefeated},
                      EventCase{"StageCleared", GameQuestEvent::StageCleared},
                      EventCase{"ChestOpened", GameQuestEvent::ChestOpened},
                      EventCase{"LevelGained", GameQuestEvent::LevelGained}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(GameQuestConditionFactory, RefusesAConfigurationOfAnotherKind) {
    Fixture f;
    // This compiles but is refused at run time, as the configuration is not a
    // GameQuestConditionConfig.
    auto other = std::make_shared<Qor::Quests::FulfillableConditionConfig>("x");
    EXPECT_THROW_MESSAGE(f.factory.Create(other, BigDouble::Zero), Platform::ArgumentException,
                         "Unknown quest condition configuration");
}

TEST(GameQuestCondition, EventsOutsideTheWindowCountNothing) {
    Fixture f;
    auto config = std::make_shared<GameQuestConditionConfig>("x", GameQuestEvent::EnemyDefeated,
                                                             BigDouble(5.0));
    auto condition = f.factory.Create(config, BigDouble::Zero);
    Qor::Quests::Tests::CountingQuest quest("q", QuestState::Fulfillable, condition);
    quest.Initialize();
    // Initialized but not yet enabled: the event is dropped, not kept for later, so progress is 1
    // and not 2 after the next one.
    f.enemies.OnNext(Unit{});
    EXPECT_EQ(quest.Progress().Value(), BigDouble::Zero);
    quest.SetIsEnabled(true);
    f.enemies.OnNext(Unit{});
    EXPECT_EQ(quest.Progress().Value(), BigDouble(1.0));
    quest.Dispose();
    EXPECT_FALSE(f.enemies.HasObservers());
}

}  // namespace
}  // namespace Qor::Falvenor::Quests
