#pragma once
#include <memory>
#include <vector>

#include "project/Domain/Game/GameController.h"
#include "project/Domain/Game/GameLevelSelectionController.h"
#include "project/Domain/Game/GameOverController.h"
#include "project/Domain/Game/GameStageController.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game::Testing {

// A spawner for the flow's tests: Enable makes the player's unit at a fixed point; enemies are
// spawned by the tests. Disable disposes every unit in play, as the game's spawner does.
class TestSpawner final : public FactorySpawner {
public:
    TestSpawner(std::shared_ptr<GameUnitControllerFactory> factory,
                std::shared_ptr<GameUnitConfig> hero, Platform::Vector2 at)
        : FactorySpawner(std::move(factory)), hero(std::move(hero)), at(at) {}

    void Enable(Platform::Rx::CompositeDisposable&) override {
        ++enables;
        player.Set(factory->Create(hero, at, GameUnitSide::Player));
    }

    int enables = 0;

private:
    std::shared_ptr<GameUnitConfig> hero;
    Platform::Vector2 at;
};

// A level of stages with the given kill targets (index 0 the placeholder).
inline std::shared_ptr<GameLevelConfig> Level(std::string id, std::vector<double> targets) {
    auto level = std::make_shared<GameLevelConfig>();
    level->Id = std::move(id);
    level->Stages.push_back(std::make_shared<GameStageConfig>());
    for (double target : targets) {
        auto stage = std::make_shared<GameStageConfig>();
        stage->TargetEnemyKillCount = BigDouble(target);
        level->Stages.push_back(std::move(stage));
    }
    return level;
}

// The battle's flow wired as the install step wires it: the damage service, the factories, the
// game-over watch (over a level selection bound after it), the stage controller, a test spawner,
// the game controller and the level selection; headless presenters over the active units.
struct FlowBattle {
    explicit FlowBattle(
        std::vector<std::shared_ptr<GameLevelConfig>> levels,
        std::shared_ptr<GameUnitConfig> heroConfig = Battle::Unit("hero", {Stat("MaxHealth", 100)}),
        HeadlessWorldPresenterSettings settings = {})
        : hero(std::move(heroConfig)) {
        auto selection =
            battle.container->GetAsReadOnlyReactiveProperty<IGameLevelSelectionController>();
        gameOver = std::make_shared<GameOverController>(selection);
        battle.container->Bind<IGameOverController>(gameOver);
        stages = std::make_shared<GameStageController>(battle.damage);
        battle.container->Bind<IGameStageController>(stages);
        spawner = std::make_shared<TestSpawner>(battle.units, hero, Platform::Vector2{15, 25});
        battle.container->Bind<IGameUnitSpawner>(spawner);
        game = std::make_shared<GameController>(spawner, stages, gameOver);
        battle.container->Bind<IGameController>(game);
        levelSelection = std::make_shared<GameLevelSelectionController>(game, std::move(levels));
        battle.container->Bind<IGameLevelSelectionController>(levelSelection);
        battle.presenters = std::make_unique<HeadlessGameUnitWorldPresenters>(
            game->ActiveUnits(), *battle.world, battle.engine.Handle(), settings);
    }

    UnitPtr Enemy(Platform::Vector2 at, double health = 10) {
        return battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", health)}), at,
                            GameUnitSide::Enemy);
    }
    void Defeat(const UnitPtr& unit) {
        battle.damage->Damage(unit, unit->Health().MaxHealth().Value());
    }

    Battle battle{Battle::WithoutGame{}};
    std::shared_ptr<GameUnitConfig> hero;
    std::shared_ptr<GameOverController> gameOver;
    std::shared_ptr<GameStageController> stages;
    std::shared_ptr<TestSpawner> spawner;
    std::shared_ptr<GameController> game;
    std::shared_ptr<GameLevelSelectionController> levelSelection;
};

}  // namespace Qor::Falvenor::Game::Testing
