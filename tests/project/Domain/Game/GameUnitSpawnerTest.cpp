/*
 * Runs the real unit spawner frame by frame and checks where, when and how many units it puts into
 * play. SpawnerBattle wires it to a stage, a hero selection, a random source and the battle's
 * engine; its Enable starts the stage, then the spawner, then hands the new player unit to the
 * battle's game. From there an engine step lets the spawner top the enemies up to the stage's
 * target, with three draws per attempt. A scripted source pins single draws and their order, a
 * seeded one covers larger runs, and RightwardRandom counts attempts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/services/SeededRandom.h"
#include "project/Domain/Game/GameStageController.h"
#include "project/Domain/Game/GameUnitSpawner.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroSelectionController.h"
#include "project/Domain/Heroes/PlayerHeroSource.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Platform::Vector2;
using Platform::Services::ScriptedRandom;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// A random source that counts the spawn attempts (one direction each) and places every enemy at
// the largest distance, straight to the right, with the first spawnable type.
class RightwardRandom final : public Platform::Services::IRandom {
public:
    float Value() override { return 1.0f; }
    // The spawner draws u from [(min / max)^2, 1] and multiplies the largest distance by its
    // square root, so returning the upper bound gives that distance in full: a range of {2, 4}
    // puts an enemy at (19, 25).
    float Range(float, float max) override { return max; }
    int Range(int min, int) override { return min; }
    // Called once per attempt, so the counter also includes attempts whose position is then
    // dropped.
    Vector2 InsideUnitCircle() override {
        ++attempts;
        return {1.0f, 0.0f};
    }

    int attempts = 0;
};

// A stage with one spawner configuration (index 0 of the list is the placeholder).
std::vector<std::shared_ptr<GameStageConfig>> OneStage(GameUnitSpawnerConfig spawner) {
    auto stage = std::make_shared<GameStageConfig>();
    stage->TargetEnemyKillCount = BigDouble(1000);
    stage->UnitSpawnerConfig = std::move(spawner);
    return {std::make_shared<GameStageConfig>(), stage};
}

GameUnitSpawnerConfig Spawning(int target, Vector2 range,
                               std::vector<std::string> types = {"goblin"}, double difficulty = 1) {
    GameUnitSpawnerConfig config;
    config.TargetSpawnCount = target;
    config.SpawnDistanceToPlayerRange = range;
    config.DifficultyMultiplier = BigDouble(difficulty);
    config.SpawnableUnitTypeIds = std::move(types);
    return config;
}

// The real spawner over the battle's factory, a stage controller and the heroes' player hero
// source over a hero selection of the heroes "knight" and "mage". Units keep their fallback
// presenters (they stay where they spawn); the game controller the enemies' AI sees has the
// spawner's player unit.
struct SpawnerBattle {
    explicit SpawnerBattle(std::shared_ptr<Platform::Services::IRandom> random,
                           std::string selectedHero = "knight") {
        Platform::OrderedMap<std::string, std::shared_ptr<Heroes::IHeroController>> heroes;
        for (const char* id : {"knight", "mage"}) {
            auto config = std::make_shared<Heroes::HeroConfig>();
            config->Id = id;
            heroes.Add(id, std::make_shared<Heroes::HeroController>(config, nullptr, nullptr));
        }
        auto selected = std::make_shared<
            Platform::Rx::ReactiveProperty<Heroes::IHeroSelectionController::HeroPtr>>();
        selection->Set(
            std::make_shared<Heroes::HeroSelectionController>(heroes, selected, selectedHero));

        GameUnitSpawner::UnitConfigs configs;
        // The hero "knight" has a unit here and "mage" has none, so selecting "mage" makes the
        // spawner look up a type that is missing. The other two are the enemy types.
        configs.Add("knight", Battle::Unit("knight", {Stat("MaxHealth", 100)}));
        configs.Add("goblin", Battle::Unit("goblin", {Stat("MaxHealth", 10), Stat("Strength", 3)}));
        configs.Add("archer", Battle::Unit("archer", {Stat("MaxHealth", 8)}));
        // The hero source is given the property and not its current value, so a selection cleared
        // after construction is what Enable sees.
        spawner = std::make_shared<GameUnitSpawner>(
            battle.units, stages, std::make_shared<Heroes::PlayerHeroSource>(selection), configs,
            std::move(random), battle.engine.Handle());
    }

    // Starts the stage and the spawner as StartLevel does.
    void Enable(GameUnitSpawnerConfig config) {
        stages->Enable(OneStage(std::move(config)), 1, run);
        spawner->Enable(run);
        battle.game->player.Set(spawner->PlayerUnit().Value());
    }

    // Filters out the player's unit, which is in ActiveUnits too, and returns a copy: a list taken
    // before a hit or a frame does not change with it.
    std::vector<UnitPtr> Enemies() const {
        std::vector<UnitPtr> enemies;
        for (const UnitPtr& unit : spawner->ActiveUnits())
            if (unit->Side() == GameUnitSide::Enemy) enemies.push_back(unit);
        return enemies;
    }

    // Spawns through the battle, without the spawner's draws. The unit still shows up in
    // ActiveUnits, as the spawner works over the same `battle.units`, so it counts towards the
    // target.
    UnitPtr EnemyAt(Vector2 at) {
        return battle.Spawn(Battle::Unit("goblin", {Stat("MaxHealth", 10)}), at,
                            GameUnitSide::Enemy);
    }

    // Declared first because the initialiser of `stages` reads `battle.damage`; it is also
    // destroyed last, after the spawner and the stage controller built on it.
    Battle battle{Battle::NoPresenters{}};
    std::shared_ptr<GameStageController> stages =
        std::make_shared<GameStageController>(battle.damage);
    std::shared_ptr<Platform::Rx::ReactiveProperty<Heroes::PlayerHeroSource::SelectionPtr>>
        selection = std::make_shared<
            Platform::Rx::ReactiveProperty<Heroes::PlayerHeroSource::SelectionPtr>>();
    std::shared_ptr<GameUnitSpawner> spawner;
    Platform::Rx::CompositeDisposable run;
};

TEST(GameUnitSpawner, RefusesMissingArguments) {
    SpawnerBattle b(std::make_shared<RightwardRandom>());
    const auto heroes = std::make_shared<Heroes::PlayerHeroSource>(b.selection);
    const auto random = std::make_shared<RightwardRandom>();
    const auto frames = b.battle.engine.Handle();
    // Returns the construction as a callable, so that NullArgumentOf can run it and report the
    // refused parameter. The `auto` parameters let a bare nullptr stand in any place, and the
    // copies keep the arguments alive after this call returns.
    const auto make = [](auto factory, auto stages, auto hero, auto dice, auto source) {
        return [=] {
            GameUnitSpawner(factory, stages, hero, GameUnitSpawner::UnitConfigs{}, dice, source);
        };
    };
    const auto units = b.battle.units;
    EXPECT_EQ(NullArgumentOf(make(nullptr, b.stages, heroes, random, frames)), "factory");
    EXPECT_EQ(NullArgumentOf(make(units, nullptr, heroes, random, frames)), "stageController");
    EXPECT_EQ(NullArgumentOf(make(units, b.stages, nullptr, random, frames)), "playerHero");
    EXPECT_EQ(NullArgumentOf(make(units, b.stages, heroes, nullptr, frames)), "random");
    EXPECT_EQ(NullArgumentOf(make(units, b.stages, heroes, random, nullptr)), "frames");
    // With everything present nothing is refused, even though the unit configurations are empty: a
    // missing unit type is found by Enable, not by the constructor.
    EXPECT_EQ(NullArgumentOf(make(units, b.stages, heroes, random, frames)), "none");
}

TEST(GameUnitSpawner, EnablePutsTheSelectedHerosUnitInTheMiddleOfTheArea) {
    SpawnerBattle b(std::make_shared<RightwardRandom>(), "knight");
    // A target of 0 leaves the player's unit alone in play. No frame is run, so the unit has to
    // come from Enable itself, at the middle of the 30 x 50 area.
    b.Enable(Spawning(0, {5, 10}));

    const UnitPtr& player = b.spawner->PlayerUnit().Value();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Config()->TypeId, "knight");
    EXPECT_EQ(player->Side(), GameUnitSide::Player);
    EXPECT_EQ(player->SpawnPosition(), (Vector2{15, 25}));
    EXPECT_EQ(b.spawner->ActiveUnits().Count(), 1);
}

// A refused Enable must leave nothing behind, neither an active unit nor a player unit. The
// spawner is enabled here without a stage, which neither refusal depends on.
TEST(GameUnitSpawner, EnableRefusesWithoutAHeroOrItsUnitConfiguration) {
    {
        SpawnerBattle b(std::make_shared<RightwardRandom>());
        b.selection->Set(nullptr);
        EXPECT_THROW_MESSAGE(b.spawner->Enable(b.run), Platform::InvalidOperationException,
                             "There is no hero selection.");
        EXPECT_EQ(b.spawner->ActiveUnits().Count(), 0);
    }
    {
        SpawnerBattle b(std::make_shared<RightwardRandom>(), "mage");  // no "mage" unit
        EXPECT_THROW_MESSAGE(b.spawner->Enable(b.run), Platform::KeyNotFoundException,
                             "The given key 'mage' was not present in the dictionary.");
        EXPECT_EQ(b.spawner->PlayerUnit().Value(), nullptr);
    }
}

struct RingCase {
    const char* name;
    Vector2 range;      // smallest and largest distance
    float u;            // the first draw, from [(min / max)^2, 1]
    int typeIndex;      // the second draw
    Vector2 direction;  // the third draw, before normalising
    bool placed;
    Vector2 at;  // where the enemy stands when placed
    const char* type;

    friend void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }
};

class GameUnitSpawnerRing : public ::testing::TestWithParam<RingCase> {};

// One attempt with scripted draws (u, type, direction, in that order: the script refuses any
// other order or a u outside its range) around the player's unit at (15, 25).
TEST_P(GameUnitSpawnerRing, PlacesEachAttemptFromItsThreeDraws) {
    const RingCase& c = GetParam();
    auto random = std::make_shared<ScriptedRandom>(ScriptedRandom{c.u, c.typeIndex, c.direction});
    SpawnerBattle b(random);
    Platform::LogCapture log;
    b.Enable(Spawning(1, c.range, {"goblin", "archer"}));
    b.battle.engine.Step(0.1f);

    // All three draws are taken before the position is tested, so the script is empty for a
    // dropped attempt too. An exception from inside the frame is looked for in the log, as Step is
    // not expected to throw it.
    EXPECT_EQ(random->Remaining(), 0u);
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    const std::vector<UnitPtr> enemies = b.Enemies();
    if (!c.placed) {
        EXPECT_TRUE(enemies.empty());
        return;
    }
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->Config()->TypeId, c.type);
    EXPECT_NEAR(enemies[0]->SpawnPosition().x, c.at.x, 1e-4f);
    EXPECT_NEAR(enemies[0]->SpawnPosition().y, c.at.y, 1e-4f);
}

// The enemy stands at (15, 25) + max * sqrt(u) * direction. With u = 0.49 and a maximum of 10 the
// radius is 7, so upwards gives y = 32; (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8), which
// gives (21, 33). For {5, 10} the lowest u is 0.25, which is radius 5. A direction too short to
// normalise counts as zero and leaves the enemy on the player. The edges belong to the area: x =
// 30 is kept, x = 31 and x = -0.5 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Draws, GameUnitSpawnerRing,
    ::testing::Values(
        RingCase{"OuterEdgeToTheRight", {5, 10}, 1.0f, 0, {1, 0}, true, {25, 25}, "goblin"},
        RingCase{
            "InnerEdgeIsTheSmallestDistance", {5, 10}, 0.25f, 1, {0, -1}, true, {15, 20}, "archer"},
        RingCase{"RadiusIsTheSquareRootOfU", {0, 10}, 0.49f, 0, {0, 1}, true, {15, 32}, "goblin"},
        RingCase{"DirectionIsNormalised", {5, 10}, 1.0f, 0, {0.3f, 0.4f}, true, {21, 33}, "goblin"},
        RingCase{"ATinyDirectionPlacesOnThePlayer",
                 {5, 10},
                 1.0f,
                 1,
                 {0.000005f, 0},
                 true,
                 {15, 25},
                 "archer"},
        RingCase{
            "EqualDistancesPlaceOnTheCircle", {8, 8}, 1.0f, 0, {-1, 0}, true, {7, 25}, "goblin"},
        RingCase{"RightEdgeOfTheAreaIsInside", {0, 15}, 1.0f, 0, {1, 0}, true, {30, 25}, "goblin"},
        RingCase{"TopEdgeOfTheAreaIsInside", {0, 25}, 1.0f, 0, {0, 1}, true, {15, 50}, "goblin"},
        RingCase{"BeyondTheRightEdgeIsDropped", {0, 16}, 1.0f, 0, {1, 0}, false, {}, ""},
        RingCase{"BelowTheBottomEdgeIsDropped", {0, 26}, 1.0f, 1, {0, -1}, false, {}, ""},
        RingCase{"LeftOfTheAreaIsDropped", {0, 15.5f}, 1.0f, 0, {-1, 0}, false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameUnitSpawner, ADroppedAttemptIsNotDrawnAgainUntilTheNextFrame) {
    // Target 1: the first frame's single attempt lands outside; the second frame's inside.
    auto random = std::make_shared<ScriptedRandom>(
        ScriptedRandom{1.0f, 0, Vector2{1, 0},     // frame 1: (35, 25), dropped
                       1.0f, 0, Vector2{-1, 0}});  // frame 2: (-5, 25)... dropped as well
    random->Enqueue(1.0f).Enqueue(0).Enqueue(Vector2{0, 1});  // frame 3: (15, 45)
    SpawnerBattle b(random);
    b.Enable(Spawning(1, {0, 20}));

    b.battle.engine.Step(0.1f);
    // Nine draws were scripted and an attempt takes three, so six left means the frame did not try
    // again after its drop.
    EXPECT_EQ(random->Remaining(), 6u);
    EXPECT_TRUE(b.Enemies().empty());
    b.battle.engine.Step(0.1f);
    EXPECT_EQ(random->Remaining(), 3u);
    EXPECT_TRUE(b.Enemies().empty());
    b.battle.engine.Step(0.1f);
    EXPECT_EQ(random->Remaining(), 0u);
    ASSERT_EQ(b.Enemies().size(), 1u);
    EXPECT_EQ(b.Enemies()[0]->SpawnPosition(), (Vector2{15, 45}));
}

// `attempts` is the target less the enemies in play, but not below zero: 5 - 3 = 2, while 5 - 6
// gives 0.
struct RefillCase {
    const char* name;
    int target;
    int enemiesInPlay;  // before the frame
    int attempts;

    friend void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }
};

class GameUnitSpawnerRefill : public ::testing::TestWithParam<RefillCase> {};

// Units already in play (of an earlier stage, say) count against the target; the player's unit
// does not take a place of its own.
TEST_P(GameUnitSpawnerRefill, TopsTheEnemiesUpToTheTargetInOneFrame) {
    const RefillCase& c = GetParam();
    auto random = std::make_shared<RightwardRandom>();
    SpawnerBattle b(random);
    b.Enable(Spawning(c.target, {2, 4}));
    for (int i = 0; i < c.enemiesInPlay; ++i) b.EnemyAt({1.0f + static_cast<float>(i), 1.0f});

    b.battle.engine.Step(0.1f);

    EXPECT_EQ(random->attempts, c.attempts);
    // RightwardRandom lands each attempt inside the area at (19, 25), so attempts and new enemies
    // match. With six in play and a target of five, the surplus enemy stays.
    EXPECT_EQ(static_cast<int>(b.Enemies().size()), c.enemiesInPlay + c.attempts);
}

INSTANTIATE_TEST_SUITE_P(Counts, GameUnitSpawnerRefill,
                         ::testing::Values(RefillCase{"OnlyThePlayer", 5, 0, 5},
                                           RefillCase{"SomeMissing", 5, 3, 2},
                                           RefillCase{"Full", 5, 5, 0},
                                           RefillCase{"AboveTheTarget", 5, 6, 0},
                                           RefillCase{"TargetZero", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameUnitSpawner, ReplacesDefeatedEnemiesOnTheNextFrame) {
    auto random = std::make_shared<Platform::Services::SeededRandom>(3);
    SpawnerBattle b(random);
    // A ring of up to 6 around (15, 25) fits wholly within the area, so no attempt is dropped and
    // one frame reaches the target, whatever the seed.
    b.Enable(Spawning(4, {3, 6}, {"goblin", "archer"}));
    b.battle.engine.Step(0.1f);
    ASSERT_EQ(b.Enemies().size(), 4u);

    // Enemies() returns a temporary, so the pointer is copied out to keep the unit valid after it
    // leaves play.
    const UnitPtr fallen = b.Enemies()[1];
    b.battle.damage->Damage(fallen, BigDouble(1000));
    EXPECT_EQ(b.Enemies().size(), 3u);
    b.battle.engine.Step(0.1f);

    const std::vector<UnitPtr> enemies = b.Enemies();
    ASSERT_EQ(enemies.size(), 4u);
    for (const UnitPtr& enemy : enemies) {
        const float distance = (enemy->SpawnPosition() - Vector2{15, 25}).Length();
        EXPECT_GE(distance, 3.0f - 1e-4f);
        EXPECT_LE(distance, 6.0f + 1e-4f);
    }
}

TEST(GameUnitSpawner, ReachesTheTargetOverFramesWhenTheRingCrossesTheArea) {
    // A ring of up to 30 around (15, 25) lies mostly outside the 30 x 50 area.
    auto random = std::make_shared<Platform::Services::SeededRandom>(11);
    SpawnerBattle b(random);
    // The sides are 15 away from the player and the smallest distance is 20, so a position can
    // land inside only well above or below the player. With this seed the 12 attempts of the first
    // frame are not all kept.
    b.Enable(Spawning(12, {20, 30}));
    b.battle.engine.Step(0.1f);
    const std::size_t afterOneFrame = b.Enemies().size();
    EXPECT_LT(afterOneFrame, 12u);
    // Each frame tries again for the missing number; the cap of 200 ends the loop if the target is
    // not reached.
    for (int frame = 0; frame < 200 && b.Enemies().size() < 12; ++frame) b.battle.engine.Step(0.1f);
    // Five more frames show that the count holds at the target and does not climb past it.
    b.battle.engine.RunFrames(5, 0.1f);
    EXPECT_EQ(b.Enemies().size(), 12u);
    for (const UnitPtr& enemy : b.Enemies()) {
        const Vector2 at = enemy->SpawnPosition();
        EXPECT_TRUE(at.x >= 0 && at.x <= 30 && at.y >= 0 && at.y <= 50) << at.x << ", " << at.y;
    }
}

TEST(GameUnitSpawner, SpawnsWithTheStagesDifficulty) {
    SpawnerBattle b(std::make_shared<RightwardRandom>());
    b.Enable(Spawning(1, {2, 4}, {"goblin"}, 2));
    b.battle.engine.Step(0.1f);
    ASSERT_EQ(b.Enemies().size(), 1u);
    EXPECT_EQ(b.Enemies()[0]->Stats().Strength()->Value(), BigDouble(6));
}

TEST(GameUnitSpawner, SpawnsNothingWhileThePlayersUnitIsAtZeroHealth) {
    auto random = std::make_shared<RightwardRandom>();
    SpawnerBattle b(random);
    b.Enable(Spawning(3, {2, 4}));
    b.battle.damage->Damage(b.spawner->PlayerUnit().Value(), BigDouble(1000));

    b.battle.engine.RunFrames(10, 0.1f);

    EXPECT_EQ(random->attempts, 0);
    EXPECT_TRUE(b.Enemies().empty());
    EXPECT_EQ(b.spawner->ActiveUnits().Count(), 1);  // the fallen player's unit stays until restart
}

TEST(GameUnitSpawner, SpawnsNothingForAStageWithoutSpawnableTypes) {
    auto random = std::make_shared<ScriptedRandom>();  // any draw would fail
    SpawnerBattle b(random);
    Platform::LogCapture log;
    // Without types there is no index to draw, so the spawner has to stop before its first draw
    // although three enemies are missing.
    b.Enable(Spawning(3, {2, 4}, {}));
    b.battle.engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(b.Enemies().empty());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
}

TEST(GameUnitSpawner, DisableRemovesEveryUnitAndThePlayerUnit) {
    SpawnerBattle b(std::make_shared<RightwardRandom>());
    b.Enable(Spawning(3, {2, 4}));
    b.battle.engine.Step(0.1f);
    ASSERT_EQ(b.spawner->ActiveUnits().Count(), 4);

    b.spawner->Disable();

    EXPECT_EQ(b.spawner->ActiveUnits().Count(), 0);
    EXPECT_EQ(b.spawner->PlayerUnit().Value(), nullptr);
}

// The container's teardown disposes the spawner: the run ends, and the spawner no longer holds the
// hero selection, whose heroes hold the game controller, which holds the spawner.
TEST(GameUnitSpawner, DisposeEndsTheRunAndLetsGoOfTheHeroSelection) {
    auto random = std::make_shared<RightwardRandom>();
    SpawnerBattle b(random);
    b.Enable(Spawning(3, {2, 4}));
    b.battle.engine.Step(0.1f);
    const std::weak_ptr<Platform::Rx::ReactiveProperty<Heroes::PlayerHeroSource::SelectionPtr>>
        selection = b.selection;
    // Drops the fixture's own reference, so that what keeps the property alive is the hero source
    // inside the spawner. The weak pointer can then tell when Dispose lets it go.
    b.selection.reset();
    ASSERT_FALSE(selection.expired());  // the spawner holds the observable

    b.spawner->Dispose();
    EXPECT_TRUE(selection.expired());
    EXPECT_EQ(b.spawner->ActiveUnits().Count(), 0);
    EXPECT_EQ(b.spawner->PlayerUnit().Value(), nullptr);
    // Taken after Dispose: the frames that follow must add no attempt, which shows that the
    // spawner no longer acts on the engine's frames.
    const int attempts = random->attempts;
    b.battle.engine.RunFrames(3, 0.1f);
    EXPECT_EQ(random->attempts, attempts);
    EXPECT_THROW_MESSAGE(b.spawner->Enable(b.run), Platform::InvalidOperationException,
                         "The spawner has been disposed.");
    // A second Dispose must pass without throwing.
    b.spawner->Dispose();
}

}  // namespace
}  // namespace Qor::Falvenor::Game
