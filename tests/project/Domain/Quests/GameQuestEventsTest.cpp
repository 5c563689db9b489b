/*
 * Checks how unit deaths and moves of the stage index become the events that quests count.
 * GameQuestEvents::Of combines the battle fixture's damage controller with stand-alone stage and
 * chest controllers, and each test subscribes to one stream before causing changes and counting
 * what arrives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Quests/GameQuestCondition.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Quests::GameQuestEvents;
using Testing::Battle;
using Testing::Stat;

// Stages whose index the test moves.
class MovingStages final : public IGameStageController {
public:
    const std::vector<StagePtr>& Stages() const override { return stages; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentStageIndex() override {
        return index;
    }
    Platform::Rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() override { return stage; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& UnitsLeftToDefeat() override {
        return left;
    }
    // Does nothing, so the index moves only when a test sets it.
    void Enable(std::vector<StagePtr>, std::int32_t, Platform::Rx::CompositeDisposable&) override {}

    Platform::Rx::ReactiveProperty<std::int32_t> index{1};

private:
    std::vector<StagePtr> stages;
    Platform::Rx::ReactiveProperty<StagePtr> stage;
    Platform::Rx::ReactiveProperty<BigDouble> left;
};

// Asking for the chest stream throws, so these tests also need Of and the other streams to leave
// it alone until someone wants chest events.
class NoChests final : public Gear::IGearChestController {
public:
    AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnChestOpen() override {
        throw Platform::NotSupportedException();
    }
    Platform::Tasks::Task<void> OpenChest() override { co_return; }
};

TEST(GameQuestEvents, EnemiesDefeatedCountOnlyTheEnemySide) {
    Battle battle;
    const auto events = GameQuestEvents::Of(battle.damage, std::make_shared<MovingStages>(),
                                            std::make_shared<NoChests>(), {});
    int defeated = 0;
    auto count = events.EnemiesDefeated.Subscribe([&](const Platform::Rx::Unit&) { ++defeated; });
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {1, 0}, GameUnitSide::Enemy);
    const auto hero =
        battle.Spawn(Battle::Unit("knight", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    // The hero goes first: 10 damage against 10 health kills it, yet the count stays 0, so the
    // later 1 can come only from the enemy.
    battle.damage->Damage(hero, BigDouble(10));
    EXPECT_EQ(defeated, 0);
    battle.damage->Damage(enemy, BigDouble(10));
    EXPECT_EQ(defeated, 1);
    // The callback holds the counter by reference, so the subscription ends while the counter
    // still exists.
    count.Dispose();
}

TEST(GameQuestEvents, StagesClearedCountEveryRiseOfTheStageIndex) {
    Battle battle;
    auto stages = std::make_shared<MovingStages>();
    const auto events =
        GameQuestEvents::Of(battle.damage, stages, std::make_shared<NoChests>(), {});
    int cleared = 0;
    auto count = events.StagesCleared.Subscribe([&](const Platform::Rx::Unit&) { ++cleared; });
    EXPECT_EQ(cleared, 0);  // the current stage is not a cleared one
    stages->index.Set(2);
    stages->index.Set(3);
    stages->index.Set(1);  // the level starts over: nothing cleared
    stages->index.Set(2);
    // The moves 1 to 2, 2 to 3 and, after the restart, 1 to 2 again each count one. The drop from
    // 3 to 1 counts nothing, and reaching 2 a second time counts again because no highest index is
    // remembered.
    EXPECT_EQ(cleared, 3);
    count.Dispose();
}

}  // namespace
}  // namespace Qor::Falvenor::Game
