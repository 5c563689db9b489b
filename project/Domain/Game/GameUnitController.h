#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/FallbackGameUnitWorldPresenter.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/ObservedAwaitableSubject.h"

namespace Qor::Falvenor::Game {

// A battle unit: one object through any number of lives, made by GameUnitControllerFactory and
// held by std::shared_ptr. Its stats, health and status-effect controllers stay for every life;
// everything else belongs to the current one and is held in Disposables.
//
// OnSpawned (called by the factory only) begins a life, in this order: the fallback presenter
// takes the spawn position and becomes World again; configuration, AI, return, spawn position and
// side are stored; Health.Reset(); the death watch (the first time the health fraction of this
// life is 0 or less); then AI, status effects and health are enabled.
//
// Death: OnDeath is raised once (its blocking work awaited); then an enemy is disposed, which
// takes it out of the active units inside the damage call that killed it. The player's unit is
// not disposed by its death: the level restart that its death causes does that. A death delivery
// that fails is written to the log and an enemy is disposed all the same. A death whose delivery
// waited is finished only if the same life is still current.
//
// Dispose ends the life, in this order: Disposables are cleared (death watch, AI, regeneration,
// the status-effect timer, actions), the unit is handed back through its return, the return is
// forgotten, status effects are disabled. Once per life: a second call does nothing. The life's
// stat modifiers (StatModifiers) stay until the factory takes the unit back into its pool: out
// of play, a unit keeps the stats it fell with (its health reads 0, not the 1 of a unit without
// MaxHealth), and a defeat inside a damage call does not pay for recomputing every stat.
// Generation advances at every OnSpawned and Dispose.
class GameUnitController final : public IGameUnitController, public Platform::Rx::IDisposable {
public:
    using ReturnToPool = std::function<void(const std::shared_ptr<GameUnitController>&)>;

    GameUnitController(std::shared_ptr<IGameUnitStatContainer> stats,
                       std::shared_ptr<IGameUnitHealthController> health,
                       std::shared_ptr<IGameUnitStatusEffectController> statusEffects);
    GameUnitController(const GameUnitController&) = delete;
    GameUnitController& operator=(const GameUnitController&) = delete;
    ~GameUnitController() override;

    void OnSpawned(std::shared_ptr<GameUnitConfig> config, Platform::Vector2 spawnPosition,
                   GameUnitSide side, std::shared_ptr<IGameUnitAIController> aiController,
                   ReturnToPool returnToPool);
    void Dispose() override;

    const std::shared_ptr<GameUnitConfig>& Config() const override { return config; }
    Platform::Vector2 SpawnPosition() const override { return spawnPosition; }
    Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<IGameUnitWorldPresenter>>& World()
        override {
        return world;
    }
    IGameUnitStatContainer& Stats() override { return *stats; }
    IGameUnitHealthController& Health() override { return *health; }
    const std::shared_ptr<IGameUnitAIController>& AIController() const override {
        return aiController;
    }
    IGameUnitStatusEffectController& StatusEffects() override { return *statusEffects; }
    GameUnitSide Side() const override { return side; }
    AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnDeath() override { return onDeath; }
    Platform::Rx::IReadOnlyReactiveCollection<ActionPtr>& Actions() override { return actions; }
    Platform::Rx::Disposable AddAction(ActionPtr action) override;
    void SetWorldPresenter(std::shared_ptr<IGameUnitWorldPresenter> presenter) override;

    // Everything that belongs to the current life.
    Platform::Rx::CompositeDisposable& Disposables() noexcept { return disposables; }
    // The stat modifiers of the current life's configuration (its base stats and difficulty).
    // They outlast Dispose: they are taken off when the unit goes back to its pool
    // (EndStatModifiers), at the latest by the next OnSpawned, so a unit out of play keeps the
    // stats it fell with and a defeat does not pay for taking them off.
    Platform::Rx::CompositeDisposable& StatModifiers() noexcept { return statModifiers; }
    void EndStatModifiers() { statModifiers.Clear(); }
    const std::shared_ptr<FallbackGameUnitWorldPresenter>& FallbackWorldPresenter() const noexcept {
        return fallbackWorldPresenter;
    }
    std::uint64_t Generation() const noexcept { return generation; }
    // Between OnSpawned and Dispose.
    bool IsSpawned() const noexcept { return spawned; }

private:
    void HandleDeath();
    void FinishDeath(const Platform::Tasks::Task<void>& delivered);
    static Platform::Tasks::Task<void> AwaitDeath(std::weak_ptr<IGameUnitController> self,
                                                  std::uint64_t lifeGeneration,
                                                  Platform::Tasks::Task<void> delivered);
    std::shared_ptr<GameUnitController> Self();

    std::shared_ptr<GameUnitConfig> config;
    ReturnToPool returnToPool;
    std::shared_ptr<FallbackGameUnitWorldPresenter> fallbackWorldPresenter;
    Platform::Rx::ReactiveProperty<std::shared_ptr<IGameUnitWorldPresenter>> world;
    std::shared_ptr<IGameUnitAIController> aiController;
    std::shared_ptr<IGameUnitStatContainer> stats;
    std::shared_ptr<IGameUnitHealthController> health;
    std::shared_ptr<IGameUnitStatusEffectController> statusEffects;
    Platform::Rx::ReactiveCollection<ActionPtr> actions;
    ObservedAwaitableSubject<Platform::Rx::Unit> onDeath;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::CompositeDisposable statModifiers;
    GameUnitSide side = GameUnitSide::Player;
    Platform::Vector2 spawnPosition;
    std::uint64_t generation = 0;
    bool spawned = false;
    bool dying = false;
};

}  // namespace Qor::Falvenor::Game
