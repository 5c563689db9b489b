#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Bootstrap/ContainerFactory.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "project/Domain/Game/GameUnitConfig.h"
#include "project/Domain/Game/GameUnitController.h"
#include "project/Domain/Game/GameUnitEnemyAIController.h"
#include "project/Domain/Game/GameUnitPlayerAIController.h"
#include "project/Domain/Game/GameUnitSide.h"

namespace Qor::Falvenor::Game {

// Hands out pooled units and keeps the list of those in play. Make it with std::make_shared and
// bind it into the container (it reads the container it is bound into).
//
// Create(config, spawnPosition, side, difficultyMultiplier = 1), in this order:
//   1. a pooled unit, or a new one: GameUnitStatContainer over the container's
//      GameUnitStatsConfig, GameUnitHealthController over it, GameUnitStatusEffectController with
//      the container's IGameDamageService, and a GameUnitController over the three;
//   2. an AI from the pool of the side, or a new GameUnitEnemyAIController (the container's
//      IGameController, GameUnitEnemyAIConfig and Platform::Services::IRandom) or
//      GameUnitPlayerAIController (the container's IGameController);
//   3. the unit's OnSpawned;
//   4. each of config.Stats applied to the stat it names;
//   5. for each of config.ActionIds, the container's GameUnitActionFactory makes the action
//      (usable automatically) and the unit adds it;
//   6. a difficulty multiplier other than 1 multiplies Strength, Agility, Wisdom, Vitality and
//      ExperienceReward (the derived stats follow);
//   7. the unit joins ActiveControllers and is returned.
// The health, status-effect and AI parts are given the factory's frame source. The actions of
// step 5 belong to the unit's life (Disposables); the stat modifiers of steps 4 and 6 to its
// StatModifiers, which are taken off when the unit goes back to the pool.
//
// A disposed unit leaves ActiveControllers at once; 5 seconds of the frame source's game time
// later (checked at its frame update) its stat modifiers are taken off and it and its AI go back
// to their pools, so presenters and projectiles that still hold it finish with the old life first.
// Units are never destroyed while the factory lives; the return needs no allocation once the lists
// have grown.
class GameUnitControllerFactory final
    : public Qor::Bootstrapping::ContainerFactory,
      public std::enable_shared_from_this<GameUnitControllerFactory> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    static constexpr double ReturnDelaySeconds = 5.0;

    // The frame source of the factory and of every unit part it makes; ArgumentNullException
    // "frames" for none.
    explicit GameUnitControllerFactory(std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitControllerFactory();
    GameUnitControllerFactory(const GameUnitControllerFactory&) = delete;
    GameUnitControllerFactory& operator=(const GameUnitControllerFactory&) = delete;

    UnitPtr Create(const std::shared_ptr<GameUnitConfig>& config, Platform::Vector2 spawnPosition,
                   GameUnitSide side);
    UnitPtr Create(const std::shared_ptr<GameUnitConfig>& config, Platform::Vector2 spawnPosition,
                   GameUnitSide side, const BigDouble& difficultyMultiplier);

    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveControllers() {
        return activeControllers;
    }

    // Units waiting in the pool, and units out of play that have not gone back yet.
    std::size_t PooledCount() const noexcept { return pool.size(); }
    std::size_t ReturningCount() const noexcept { return returning.size() - returningHead; }
    // Unit objects made so far.
    std::size_t CreatedCount() const noexcept { return created; }

private:
    struct Returning {
        std::shared_ptr<GameUnitController> unit;
        double dueTime = 0.0;
    };

    void Return(const std::shared_ptr<GameUnitController>& unit);
    void ReturnDueUnits(double now);
    std::shared_ptr<GameUnitController> TakeUnit();
    std::shared_ptr<IGameUnitAIController> TakeAI(GameUnitSide side);

    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    std::vector<std::shared_ptr<GameUnitController>> pool;
    std::vector<std::shared_ptr<GameUnitEnemyAIController>> enemyAIPool;
    std::vector<std::shared_ptr<GameUnitPlayerAIController>> playerAIPool;
    Platform::Rx::ReactiveCollection<UnitPtr> activeControllers;
    std::vector<Returning> returning;  // in due order, from returningHead on
    std::size_t returningHead = 0;
    std::size_t created = 0;
    Platform::Rx::Disposable returnCheck;  // last: ends before the lists go
};

}  // namespace Qor::Falvenor::Game
