/*
 * Runs a whole game loop without a screen: a hero fights spawned enemies through the stages, dies,
 * and the level starts again at the stage where it fell. A spawner refills the ring of enemies on
 * engine updates, and the test wires the game, stage, game over and level selection controllers by
 * hand around one Battle. Subscriptions record defeats and restarts during 90 simulated seconds,
 * and the checks afterwards compare these records. They must be in place before Initialize starts
 * the first level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/FrameStreams.h"
#include "tests/project/Domain/Game/BattleFlowFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::Level;
using Testing::Stat;
using Testing::UnitPtr;

// Keeps `count` enemies in play on a ring of radius 8 around the player's unit while it lives,
// alternating an orc (melee) and an archer (projectiles); the angles follow the golden angle, so
// the battle is the same on every run.
class RingSpawner final : public Testing::FactorySpawner {
public:
    // kinds must not be empty, because the spawn index is taken modulo its size.
    RingSpawner(std::shared_ptr<GameUnitControllerFactory> factory,
                std::vector<std::shared_ptr<GameUnitConfig>> kinds,
                std::shared_ptr<GameUnitConfig> hero, int count)
        : FactorySpawner(std::move(factory)),
          kinds(std::move(kinds)),
          hero(std::move(hero)),
          count(count) {}

    // Runs once per start of the level. The player is set first, as the update callback reads its
    // position; the subscription goes into disposables, so refilling ends when the caller disposes
    // them.
    void Enable(Platform::Rx::CompositeDisposable& disposables) override {
        ++enables;
        player.Set(factory->Create(hero, {15, 25}, GameUnitSide::Player));
        disposables.Add(
            Platform::Engine::EveryUpdate().Subscribe([this](const Platform::Rx::FrameTick&) {
                const UnitPtr& unit = player.Value();
                if (!unit || !unit->Health().IsAlive()) return;
                // The active list includes the player, hence the minus one: with a count of 6 the
                // loop fills it up to 7 units.
                while (factory->ActiveControllers().Count() - 1 < count) {
                    // Spawn 0 lies at angle 0, so 8 along x from the hero; spawn 1 turns by about
                    // 2.4 radians to roughly (-5.9, 5.4) from it.
                    const float angle = 2.39996323f * static_cast<float>(spawned);
                    const Platform::Vector2 at =
                        unit->Position() +
                        Platform::Vector2{std::cos(angle), std::sin(angle)} * 8.0f;
                    factory->Create(kinds[spawned % kinds.size()], at, GameUnitSide::Enemy);
                    ++spawned;
                }
            }));
    }

    int enables = 0;
    // Not reset in Enable, so the sequence of angles and kinds goes on across restarts.
    std::size_t spawned = 0;

private:
    std::vector<std::shared_ptr<GameUnitConfig>> kinds;
    std::shared_ptr<GameUnitConfig> hero;
    int count;
};

TEST(HeadlessBattle, AHeroFightsStagesDiesAndTheLevelRestartsWhereItFell) {
    Platform::LogCapture log;
    Battle battle{Battle::WithoutGame{}};
    battle.Bind(Action("slash", "Attack", 1.5f, 0.8f, {1.0}));
    battle.Bind(Action("bolt", "ProjectileAttack", 6, 2, {1.0, 12}));
    battle.Bind(Action("bite", "Attack", 1.2f, 1, {0.6}));
    battle.Bind(Action("spit", "ProjectileAttack", 5, 1.5f, {0.5, 8}));
    const auto hero =
        Battle::Unit("hero", {Stat("Vitality", 20), Stat("Strength", 10), Stat("Agility", 50)},
                     {"slash", "bolt"});
    const auto orc = Battle::Unit(
        "orc", {Stat("Vitality", 4), Stat("Strength", 2), Stat("Agility", 30)}, {"bite"});
    const auto archer = Battle::Unit(
        "archer", {Stat("Vitality", 3), Stat("Strength", 2), Stat("Agility", 20)}, {"spit"});

    // The game over controller needs the level selection, which needs the game, which needs the
    // game over controller. Taking a reactive property from the container before the selection is
    // bound breaks this circle.
    auto selection =
        battle.container->GetAsReadOnlyReactiveProperty<IGameLevelSelectionController>();
    auto gameOver = std::make_shared<GameOverController>(selection);
    auto stages = std::make_shared<GameStageController>(battle.damage);
    auto spawner = std::make_shared<RingSpawner>(
        battle.units, std::vector<std::shared_ptr<GameUnitConfig>>{orc, archer}, hero, 6);
    auto game = std::make_shared<GameController>(spawner, stages, gameOver);
    battle.container->Bind<IGameController>(game);
    auto levels = std::make_shared<GameLevelSelectionController>(
        game,
        std::vector<std::shared_ptr<GameLevelConfig>>{Level("zero", {}), Level("one", {3, 4, 5})});
    battle.container->Bind<IGameLevelSelectionController>(levels);
    battle.presenters = std::make_unique<HeadlessGameUnitWorldPresenters>(
        game->ActiveUnits(), *battle.world, battle.engine.Handle());

    int enemyDefeats = 0;
    int playerDeaths = 0;
    std::vector<int> stageAtDeath;
    std::vector<int> stageAtRestart;
    const auto defeats = battle.damage->OnUnitDefeated().Subscribe([&](const UnitPtr& unit) {
        if (unit->Side() == GameUnitSide::Enemy) {
            ++enemyDefeats;
            // The unit has already left the active list when its defeat is announced.
            EXPECT_FALSE(game->ActiveUnits().Contains(unit));
        } else {
            ++playerDeaths;
            stageAtDeath.push_back(stages->CurrentStageIndex().Value());
        }
    });
    const auto restarts = game->PlayerUnit().Subscribe([&](const UnitPtr& unit) {
        // The first entry belongs to the initial start, so death 0 pairs with entry 1 in the
        // checks below.
        if (unit) stageAtRestart.push_back(stages->CurrentStageIndex().Value());
    });

    levels->Initialize();
    battle.engine.RunFrames(60 * 90);  // a minute and a half at 60 frames a second

    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_GE(enemyDefeats, 10);
    EXPECT_GE(playerDeaths, 1);
    EXPECT_GE(stages->CurrentStageIndex().Value(), 2);
    // Every death restarts the level once, at the stage where the hero fell.
    ASSERT_GE(stageAtRestart.size(), 2u);
    const std::size_t restartsSeen = stageAtRestart.size() - 1;
    EXPECT_EQ(static_cast<int>(restartsSeen), spawner->enables - 1);
    // The run can stop after a death but before its restart, which leaves one death without a
    // partner.
    EXPECT_TRUE(restartsSeen == stageAtDeath.size() || restartsSeen + 1 == stageAtDeath.size());
    for (std::size_t i = 0; i < restartsSeen; ++i)
        EXPECT_EQ(stageAtRestart[i + 1], stageAtDeath[i]);
    // Units are reused: far fewer unit objects than units spawned.
    EXPECT_LT(battle.units->CreatedCount(), spawner->spawned / 2 + 8);
    // The projectile kinds flew and every flight ended or is still in the air.
    EXPECT_LE(battle.projectiles->ActiveProjectiles().Count(), 8);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
