#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/GameUnitEnemyAIConfig.h"
#include "project/Domain/Game/GameUnitEnemyAIState.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameUnitAIController.h"
#include "project/Domain/Game/IGameUnitEnemyAIController.h"

namespace Qor::Falvenor::Game {

// The AI of an enemy's life: it wanders until the living player's unit comes within ChaseRadius,
// then chases it and uses its actions against it; beyond 1.5 x ChaseRadius, or once the player's
// unit is at zero health, it wanders again.
//
// Enable: a wander step is due at once and State is Wander; on every frame update of the frame
// source in which no use
// of an action is under way and the owner is alive the enemy update runs; while the state is
// Wander the owner's MovementSpeed is multiplied by 0.5 (wanderers walk at half speed), by one
// modifier for the life whose factor is 1 in the other states. Everything ends with the owner's
// life; the half-speed modifier is handed to the owner's stat modifiers then, which its factory
// takes off before the unit's next life.
//
// Wander step: when the timer has run out, SteeringTarget = owner's position + a random direction
// (a point of the unit circle, normalised) x a length in WanderRadiusRange, and the timer = a time
// in WanderCooldownRange (drawn in that order); otherwise the timer runs down. Then Chase when the
// player's unit is alive and nearer than ChaseRadius.
//
// Chase step: the next available action (longest cooldown first); the range is its
// MaximumRange, else the smallest MaximumRange of the owner's actions, else 100. Nearer than
// 0.95 x range the enemy stands; otherwise it steers to the point 0.95 x range from the player's
// unit on the line between them. A ready action whose range reaches the player's unit is used
// against it (no update runs meanwhile). Then Wander, with a step due at once, when the player's
// unit is not alive or farther than 1.5 x ChaseRadius.
//
// A use that completes inside the call allocates nothing; one that waits (a wind-up, a
// projectile) resumes the step when it ends, unless the enemy's life has ended meanwhile. A
// failed use is written to the log and the step ends there.
class GameUnitEnemyAIController final
    : public IGameUnitEnemyAIController,
      public IGameUnitAIController,
      public std::enable_shared_from_this<GameUnitEnemyAIController> {
public:
    // ArgumentNullException "random" or "frames" when one is missing.
    GameUnitEnemyAIController(std::weak_ptr<IGameController> gameController,
                              GameUnitEnemyAIConfig config,
                              std::shared_ptr<Platform::Services::IRandom> random,
                              std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitEnemyAIController() override;
    GameUnitEnemyAIController(const GameUnitEnemyAIController&) = delete;
    GameUnitEnemyAIController& operator=(const GameUnitEnemyAIController&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<GameUnitEnemyAIState>& State() override {
        return state;
    }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& SteeringTarget() override {
        return steeringTarget;
    }
    void Enable(Platform::Rx::CompositeDisposable& disposables,
                const std::shared_ptr<IGameUnitController>& owner) override;

    const GameUnitEnemyAIConfig& Config() const noexcept { return config; }
    float WanderCooldownTimer() const noexcept { return wanderCooldownTimer; }
    bool IsExecutingAction() const noexcept { return isExecutingAction; }

private:
    void Update(float deltaTime);
    void WanderStep(float deltaTime);
    void ChaseStep();
    void EndChaseStep();
    static Platform::Tasks::Task<void> FinishChaseStep(
        std::weak_ptr<GameUnitEnemyAIController> self, std::uint64_t lifeGeneration,
        Platform::Tasks::Task<void> use);

    GameUnitEnemyAIConfig config;
    std::weak_ptr<IGameController> gameController;
    Platform::Rx::ReactiveProperty<Platform::Vector2> steeringTarget;
    Platform::Rx::ReactiveProperty<GameUnitEnemyAIState> state{GameUnitEnemyAIState::Wander};
    float wanderCooldownTimer = 0.0f;
    Platform::Rx::Disposable wanderSpeedDebuff;
    std::shared_ptr<Platform::Rx::ReactiveProperty<float>> wanderSpeedFactor =
        std::make_shared<Platform::Rx::ReactiveProperty<float>>(0.5f);
    bool isExecutingAction = false;
    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    IGameUnitController* owner = nullptr;  // the owner of the current life; set by Enable
    std::uint64_t generation = 0;          // advances with each life and at its end
};

}  // namespace Qor::Falvenor::Game
