#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/core/Vector2.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Game/GameUnitConfig.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Game/IGameUnitSpawner.h"
#include "project/Domain/Game/IPlayerHeroSource.h"

namespace Qor::Falvenor::Game {

// Puts the selected hero's unit in the middle of the battle area when a run starts and, every
// frame while the run lasts, tops the enemies up to the current stage's target on a ring around
// the player's unit. ActiveUnits is the factory's ActiveControllers.
//
// Enable(disposables):
//   1. PlayerUnit becomes the factory's new Player-side unit of the configuration under the
//      player hero source's PlayerUnitTypeId (the selected hero's id), at SpawnAreaSize x 0.5 =
//      (15, 25).
//   2. A refill runs at each update of the frame source while the player's unit is alive and the
//      stage controller has a CurrentStage (tested in that order); its handle goes into
//      `disposables`, so the next StartLevel ends it.
// Errors of step 1, before anything changes: the source's error when it has no hero (the heroes'
// source: InvalidOperationException "There is no hero selection." while there is no selection,
// "No hero is selected." while the selection has no hero); KeyNotFoundException "The given key
// '<id>' was not present in the dictionary." for a hero id without a unit configuration.
//
// Refill, once per frame: n = TargetSpawnCount - (number of ActiveUnits, the player's unit and
// units of earlier stages included). For n below 0 nothing happens; otherwise n + 1 attempts are
// made (one per enemy missing besides the player's unit). With min and max the stage's
// SpawnDistanceToPlayerRange x and y, each attempt draws, in this order:
//   a. u = random Range((min / max)^2, 1);
//   b. the type: SpawnableUnitTypeIds at random Range(0, count);
//   c. a direction: random InsideUnitCircle, normalised (a point of length 0.00001 or less gives
//      (0, 0));
// and places the enemy at the player's Position + max x sqrt(u) x direction, so enemies spread
// uniformly over the area of the ring. A position outside the battle area (x outside 0 ... 30 or y
// outside 0 ... 50) drops the attempt, with no new draw until the next frame; otherwise the factory
// makes an Enemy-side unit there with the stage's DifficultyMultiplier. A stage without spawnable
// types spawns nothing and draws nothing; a largest distance of 0 or less places every enemy on
// the player's unit (u is drawn from [1, 1]). A type without a unit configuration fails that
// frame's refill at draw b (the frame stream logs KeyNotFoundException "The given key '<id>' was
// not present in the dictionary.").
//
// Disable() disposes every unit of ActiveUnits (a copy taken first into one reused list, since each
// disposal removes a unit), then empties PlayerUnit. The refill is ended by whoever clears the
// run's handles (StartLevel), not here.
//
// Dispose() (the container's teardown) disables the spawner, stops its refill and lets go of the
// player hero source: the heroes behind it refer to the game controller, which refers to this
// spawner, so without it the battle would keep itself alive. Enable after Dispose is an
// InvalidOperationException "The spawner has been disposed."; a second Dispose does nothing.
class GameUnitSpawner final : public IGameUnitSpawner, public Platform::Rx::IDisposable {
public:
    using UnitConfigs = Platform::OrderedMap<std::string, std::shared_ptr<GameUnitConfig>>;

    // The battle area: the rectangle from (0, 0) to this size, in world units.
    static constexpr Platform::Vector2 SpawnAreaSize{30.0f, 50.0f};

    // `unitConfigs` is copied (every GameUnitConfig by TypeId). Null arguments are
    // ArgumentNullExceptions naming them.
    GameUnitSpawner(std::shared_ptr<GameUnitControllerFactory> factory,
                    std::shared_ptr<IGameStageController> stageController,
                    std::shared_ptr<IPlayerHeroSource> playerHero, UnitConfigs unitConfigs,
                    std::shared_ptr<Platform::Services::IRandom> random,
                    std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitSpawner() override;
    GameUnitSpawner(const GameUnitSpawner&) = delete;
    GameUnitSpawner& operator=(const GameUnitSpawner&) = delete;

    Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() override {
        return factory->ActiveControllers();
    }
    Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() override { return player; }
    void Enable(Platform::Rx::CompositeDisposable& disposables) override;
    void Disable() override;
    void Dispose() override;

private:
    void Refill();
    void TrySpawn(const GameUnitSpawnerConfig& config, Platform::Vector2 center);

    std::shared_ptr<GameUnitControllerFactory> factory;
    std::shared_ptr<IGameStageController> stageController;
    Platform::Rx::ReactiveProperty<UnitPtr> player;
    UnitConfigs unitConfigs;
    std::vector<UnitPtr> despawnHelper;
    std::shared_ptr<IPlayerHeroSource> playerHero;
    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    // The current run's refill, whose handle the run's handles own; Dispose ends it too.
    std::weak_ptr<Platform::Rx::Disposable> refill;
    bool disposed = false;
};

}  // namespace Qor::Falvenor::Game
