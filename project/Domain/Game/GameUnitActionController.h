#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/GameUnitActionConfig.h"
#include "project/Domain/Game/IGameUnitActionController.h"
#include "project/Domain/Game/ObservedAwaitableSubject.h"

namespace Qor::Falvenor::Game {

// The base of the seven action kinds: one pooled object serving one owner at a time.
//
// OnSpawned (from the action factory) binds it to an owner and configuration, sets
// CooldownRemaining to 1 (every new action waits a second before its first use) and starts the
// countdown: on each frame update of the frame source in which CooldownRemaining is above 0 it is
// lowered by the frame's delta time, and set to 0 when it falls below. Dispose ends the countdown,
// hands the action back to its pool and forgets owner and configuration.
//
// UseAgainst(target), in this order:
//   1. while CooldownRemaining is above 0 the task fails with InvalidOperationException
//      "Action is on cooldown." and nothing happens (also while the action is pooled:
//      InvalidOperationException "The action has no owner.");
//   2. OnUse is raised with the target and its blocking work is awaited (the presentation's
//      wind-up);
//   3. the kind's effect (UseAgainstInternal) is awaited;
//   4. CooldownRemaining = Config().Cooldown.
// The cooldown starts only when the effect has completed. Without blocking work or a flight the
// whole use completes inside the call, and then allocates nothing.
//
// Generations: every OnSpawned and Dispose starts a new generation. A use whose action was
// disposed while it waited (its unit left, the action went back to the pool and may serve another
// owner) ends quietly at its next step: it never acts for a later owner. The kinds' own waits
// (projectiles, blades, roots) follow the same rule through IsCurrent.
//
// Owners are referred to weakly; the action is held by its owner's handles. A use that waits
// holds its target weakly too, so a suspended use never keeps a unit (and what the unit holds)
// alive; a target gone by then ends the use quietly.
class GameUnitActionController : public IGameUnitActionController,
                                 public Platform::Rx::IDisposable,
                                 public std::enable_shared_from_this<GameUnitActionController> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using ReturnToPool = std::function<void(const std::shared_ptr<GameUnitActionController>&)>;

    ~GameUnitActionController() override = default;
    GameUnitActionController(const GameUnitActionController&) = delete;
    GameUnitActionController& operator=(const GameUnitActionController&) = delete;

    void OnSpawned(const UnitPtr& owner, std::shared_ptr<GameUnitActionConfig> config,
                   bool canBeUsedAutomatically, ReturnToPool returnToPool);
    void Dispose() override;

    const std::shared_ptr<GameUnitActionConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<float>& CooldownRemaining() override {
        return cooldownRemaining;
    }
    AsyncObservables::IAsyncObservable<UnitPtr>& OnUse() override { return onUse; }
    bool CanBeUsedAutomatically() const override { return canBeUsedAutomatically; }
    Platform::Tasks::Task<void> UseAgainst(UnitPtr target) override;
    // Index beyond Values: ArgumentOutOfRangeException "index".
    BigDouble GetValue(std::int32_t index) const override;

    // The current owner; empty while pooled.
    UnitPtr Owner() const { return owner.lock(); }
    std::uint64_t Generation() const noexcept { return generation; }
    // Whether `useGeneration` is still this action's current generation and it has an owner.
    bool IsCurrent(std::uint64_t useGeneration) const noexcept {
        return useGeneration == generation && config != nullptr;
    }

protected:
    // ArgumentNullException "frames" without a frame source.
    explicit GameUnitActionController(std::shared_ptr<Platform::Engine::IFrameSource> frames);

    // The kind's effect against the target. It may complete at once (returning Completed()).
    virtual Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) = 0;

    // GetValue as a 32-bit float, and floored to a 32-bit integer.
    float GetFloat(std::int32_t index) const;
    std::int32_t GetInt(std::int32_t index) const;
    // An already completed task, made once per action.
    const Platform::Tasks::Task<void>& Completed() const noexcept { return completed; }

private:
    static Platform::Tasks::Task<void> ContinueAfterOnUse(
        std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
        std::weak_ptr<IGameUnitController> target, Platform::Tasks::Task<void> delivered);
    static Platform::Tasks::Task<void> ContinueAfterEffect(
        std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
        Platform::Tasks::Task<void> effect);
    void StartCooldown();

    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    std::shared_ptr<GameUnitActionConfig> config;
    std::weak_ptr<IGameUnitController> owner;
    Platform::Rx::ReactiveProperty<float> cooldownRemaining{0.0f};
    bool canBeUsedAutomatically = false;
    Platform::Rx::CompositeDisposable disposables;
    ReturnToPool returnToPool;
    ObservedAwaitableSubject<UnitPtr> onUse;
    std::uint64_t generation = 0;
    Platform::Tasks::Task<void> completed;
};

}  // namespace Qor::Falvenor::Game
