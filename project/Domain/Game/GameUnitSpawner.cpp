/*
 * Creates the player's unit and keeps enemies topped up around it through a factory that also
 * holds the list of active units. Enable makes the player's unit first and then subscribes Refill
 * to frame updates, and Refill turns the current shortfall into calls of TrySpawn. The
 * subscription is shared between the caller's disposables, which own it, and a weak member through
 * which Dispose can end it early. Disable clears the units but leaves the subscription alone.
 */
#include "project/Domain/Game/GameUnitSpawner.h"

#include <cmath>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/Game/GameUnitMath.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

GameUnitSpawner::GameUnitSpawner(std::shared_ptr<GameUnitControllerFactory> factory,
                                 std::shared_ptr<IGameStageController> stageController,
                                 std::shared_ptr<IPlayerHeroSource> playerHero,
                                 UnitConfigs unitConfigs,
                                 std::shared_ptr<Platform::Services::IRandom> random,
                                 std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : factory(std::move(factory)),
      stageController(std::move(stageController)),
      unitConfigs(std::move(unitConfigs)),
      playerHero(std::move(playerHero)),
      random(std::move(random)),
      frames(std::move(frames)) {
    // The checks read the members, since the parameters of the same names have already been moved
    // from.
    if (!this->factory) throw Platform::ArgumentNullException("factory");
    if (!this->stageController) throw Platform::ArgumentNullException("stageController");
    if (!this->playerHero) throw Platform::ArgumentNullException("playerHero");
    if (!this->random) throw Platform::ArgumentNullException("random");
    if (!this->frames) throw Platform::ArgumentNullException("frames");
}

void GameUnitSpawner::Enable(Platform::Rx::CompositeDisposable& disposables) {
    if (disposed) throw Platform::InvalidOperationException("The spawner has been disposed.");
    // The configuration is looked up before the player is set, so a missing id leaves the previous
    // state untouched.
    const std::shared_ptr<GameUnitConfig>& config = unitConfigs.At(playerHero->PlayerUnitTypeId());
    player.Set(factory->Create(config, SpawnAreaSize * 0.5f, GameUnitSide::Player));

    auto handle = std::make_shared<Platform::Rx::Disposable>(
        frames->EveryFrame(Platform::Tasks::FramePhase::Update)
            .Subscribe([this](const Platform::Rx::FrameTick&) { Refill(); }));
    // Kept weakly, so once the run's disposables let go of the handle, Dispose finds nothing left
    // to stop.
    refill = handle;
    disposables.Add(Platform::Rx::Disposable::Create([handle] { handle->Dispose(); }));
}

void GameUnitSpawner::Dispose() {
    if (disposed) return;
    disposed = true;
    // The refill ends before the units are removed, so no later frame can spawn into a disposed
    // spawner.
    if (const auto handle = refill.lock()) handle->Dispose();
    Disable();
    playerHero.reset();
}

void GameUnitSpawner::Disable() {
    despawnHelper.clear();
    // Disposing a unit changes the active collection, so the loop that disposes walks this copy
    // instead. The copy also keeps each unit alive until its disposal has returned.
    for (const UnitPtr& unit : factory->ActiveControllers()) despawnHelper.push_back(unit);
    for (const UnitPtr& unit : despawnHelper)
        if (auto disposable = std::dynamic_pointer_cast<Platform::Rx::IDisposable>(unit))
            disposable->Dispose();
    despawnHelper.clear();
    player.Set(nullptr);
}

void GameUnitSpawner::Refill() {
    const UnitPtr& unit = player.Value();
    if (!unit || !unit->Health().IsAlive()) return;
    const IGameStageController::StagePtr& stage = stageController->CurrentStage().Value();
    if (!stage) return;

    const GameUnitSpawnerConfig& config = stage->UnitSpawnerConfig;
    const auto count = static_cast<std::int64_t>(factory->ActiveControllers().Count());
    // The count includes the player's unit, which the loop's inclusive bound makes up for. With a
    // target of 10 and 8 active units (the player and 7 enemies), missing is 2 and three attempts
    // run, giving 10 enemies if all succeed. The 64-bit arithmetic keeps the subtraction from
    // overflowing.
    const std::int64_t missing = static_cast<std::int64_t>(config.TargetSpawnCount) - count;
    if (missing < 0 || config.SpawnableUnitTypeIds.empty()) return;
    const Platform::Vector2 center = unit->Position();
    for (std::int64_t attempt = 0; attempt <= missing; ++attempt) TrySpawn(config, center);
}

void GameUnitSpawner::TrySpawn(const GameUnitSpawnerConfig& config, Platform::Vector2 center) {
    const float min = config.SpawnDistanceToPlayerRange.x;
    const float max = config.SpawnDistanceToPlayerRange.y;
    // Squaring the ratio and later taking the root spreads positions evenly by area instead of
    // crowding them near the inner edge. For a range of 3 to 5 the ratio is 0.6, u starts at 0.36,
    // and the radius runs from 5 x 0.6 = 3 up to 5.
    const float ratio = max > 0.0f ? min / max : 1.0f;
    const float u = random->Range(ratio * ratio, 1.0f);
    const auto& typeIds = config.SpawnableUnitTypeIds;
    const int index = random->Range(0, static_cast<int>(typeIds.size()));
    const std::shared_ptr<GameUnitConfig>& unitConfig =
        unitConfigs.At(typeIds[static_cast<std::size_t>(index)]);
    const Platform::Vector2 direction = Normalized(random->InsideUnitCircle());
    const float radius = max > 0.0f ? max * std::sqrt(u) : 0.0f;
    const Platform::Vector2 position = center + direction * radius;
    // Positions exactly on the border are accepted. A rejected one uses up its attempt, so the
    // work of a frame stays bounded even when the player stands in a corner.
    if (position.x < 0.0f || position.x > SpawnAreaSize.x || position.y < 0.0f ||
        position.y > SpawnAreaSize.y)
        return;
    factory->Create(unitConfig, position, GameUnitSide::Enemy, config.DifficultyMultiplier);
}

GameUnitSpawner::~GameUnitSpawner() = default;

}  // namespace Qor::Falvenor::Game
