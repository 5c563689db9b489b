/*
 * Runs one enemy life at a time, switching between wandering and chasing. The frame subscription
 * made in Enable calls Update, which picks the step by state. A chase step that uses an action
 * finishes in EndChaseStep, either within the same call or, when the use has to wait, later
 * through FinishChaseStep. Two shared fields tie this together: isExecutingAction holds back
 * updates while a use runs, and generation lets a resumed use notice that its life is over. The
 * steps read the owner that Enable sets.
 */
#include "project/Domain/Game/GameUnitEnemyAIController.h"

#include <string>
#include <utility>

#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Game/GameUnitChase.h"
#include "project/Domain/Game/GameUnitController.h"
#include "project/Domain/Game/GameUnitMath.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

// The game is not checked here: it is locked at each use, and an expired one simply means there is
// no player to chase.
GameUnitEnemyAIController::GameUnitEnemyAIController(
    std::weak_ptr<IGameController> gameController, GameUnitEnemyAIConfig config,
    std::shared_ptr<Platform::Services::IRandom> random,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : config(config),
      gameController(std::move(gameController)),
      random(std::move(random)),
      frames(std::move(frames)) {
    // Reads the member, because the parameter of the same name has already been moved from.
    if (!this->random) throw Platform::ArgumentNullException("random");
    if (!this->frames) throw Platform::ArgumentNullException("frames");
}

void GameUnitEnemyAIController::Enable(Platform::Rx::CompositeDisposable& disposables,
                                       const std::shared_ptr<IGameUnitController>& owner) {
    ++generation;
    this->owner = owner.get();
    wanderCooldownTimer = 0.0f;
    isExecutingAction = false;
    state.Set(GameUnitEnemyAIState::Wander);
    // One modifier for the life, whose factor follows the state: changing between wandering and
    // chasing allocates nothing. (The last life's modifier, which read the same factor, was taken
    // off with its unit's stat modifiers before the factory handed this AI out again.)
    wanderSpeedFactor->Set(0.5f);
    wanderSpeedDebuff.Dispose();
    wanderSpeedDebuff = owner->Stats().MovementSpeed()->GenericPipeline()->Multiply(
        ProcessingPipelines::PropertyOf<float>(wanderSpeedFactor));
    // The callbacks hold a bare `this` and owner, so `disposables` must end before either object
    // is destroyed.
    disposables.Add(frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                        .Subscribe([this](const Platform::Rx::FrameTick& tick) {
                            if (!isExecutingAction && this->owner->Health().IsAlive())
                                Update(tick.deltaTime);
                        }));
    disposables.Add(state.Subscribe([this](GameUnitEnemyAIState current) {
        wanderSpeedFactor->Set(current == GameUnitEnemyAIState::Wander ? 0.5f : 1.0f);
    }));
    disposables.Add(Platform::Rx::Disposable::Create([this] {
        // The half speed ends with the life; the unit takes it off with its other stat modifiers
        // when it goes back to its pool, so a defeat does not pay for it.
        if (auto* unit = dynamic_cast<GameUnitController*>(this->owner)) {
            unit->StatModifiers().Add(std::move(wanderSpeedDebuff));
        } else {
            wanderSpeedDebuff.Dispose();
        }
        // A use already waiting now carries an older generation, so its continuation returns
        // before it can reach the null owner.
        ++generation;
        this->owner = nullptr;
    }));
}

void GameUnitEnemyAIController::Update(float deltaTime) {
    switch (state.Value()) {
        case GameUnitEnemyAIState::Chase:
            ChaseStep();
            return;
        case GameUnitEnemyAIState::Wander:
            WanderStep(deltaTime);
            return;
    }
    throw Platform::ArgumentOutOfRangeException(
        "State", "Specified argument was out of the range of valid values. Actual value was " +
                     std::to_string(static_cast<std::int32_t>(state.Value())) + ".");
}

void GameUnitEnemyAIController::WanderStep(float deltaTime) {
    // The frame that draws a step does not count down. With 0.01 s left and a 0.02 s frame the
    // timer becomes -0.01, and the next update draws.
    if (wanderCooldownTimer <= 0.0f) {
        // A point almost at the centre normalises to (0, 0), which makes the target the owner's
        // own position.
        const Platform::Vector2 direction = Normalized(random->InsideUnitCircle());
        const float length = random->Range(config.WanderRadiusRange.x, config.WanderRadiusRange.y);
        steeringTarget.Set(owner->Position() + direction * length);
        wanderCooldownTimer =
            random->Range(config.WanderCooldownRange.x, config.WanderCooldownRange.y);
    } else {
        wanderCooldownTimer -= deltaTime;
    }
    const auto game = gameController.lock();
    if (!game) return;
    const auto& player = game->PlayerUnit().Value();
    // Entry and exit distances differ so the state does not flicker: with ChaseRadius 4 a chase
    // starts below 4 and ends above 6, and at 5 either state persists.
    if (player && Distance(owner->Position(), player->Position()) < config.ChaseRadius &&
        player->Health().IsAlive())
        state.Set(GameUnitEnemyAIState::Chase);
}

void GameUnitEnemyAIController::ChaseStep() {
    const auto game = gameController.lock();
    // Copies the shared pointer, so the target outlives a change of PlayerUnit during the use.
    const std::shared_ptr<IGameUnitController> player = game ? game->PlayerUnit().Value() : nullptr;
    if (!player) {
        wanderCooldownTimer = 0.0f;
        state.Set(GameUnitEnemyAIState::Wander);
        return;
    }
    if (const auto action = ApproachTarget(*owner, player->Position(), steeringTarget)) {
        // Set before the call, so that an update arriving while the use runs cannot start a second
        // one.
        isExecutingAction = true;
        Platform::Tasks::Task<void> use = action->UseAgainst(player);
        if (!use.IsCompleted()) {
            Platform::Tasks::Forget(FinishChaseStep(weak_from_this(), generation, std::move(use)));
            return;
        }
        isExecutingAction = false;
        // Skips EndChaseStep, so the state stays Chase and the next update tries again.
        if (use.IsFaulted()) {
            Platform::Log::Exception(use.Exception());
            return;
        }
        if (owner == nullptr) return;  // the use ended this life
    }
    EndChaseStep();
}

void GameUnitEnemyAIController::EndChaseStep() {
    const auto game = gameController.lock();
    const std::shared_ptr<IGameUnitController> player = game ? game->PlayerUnit().Value() : nullptr;
    if (!player || !player->Health().IsAlive() ||
        Distance(owner->Position(), player->Position()) > 1.5f * config.ChaseRadius) {
        // The timer stands still during a chase; without this zero the enemy would keep its last
        // chase target until the leftover time ran out.
        wanderCooldownTimer = 0.0f;
        state.Set(GameUnitEnemyAIState::Wander);
    }
}

// Takes a weak pointer so that a waiting use does not keep the AI alive.
Platform::Tasks::Task<void> GameUnitEnemyAIController::FinishChaseStep(
    std::weak_ptr<GameUnitEnemyAIController> self, std::uint64_t lifeGeneration,
    Platform::Tasks::Task<void> use) {
    co_await use.Completion();
    const auto ai = self.lock();
    if (!ai || ai->generation != lifeGeneration) co_return;
    ai->isExecutingAction = false;
    if (use.IsFaulted()) {
        Platform::Log::Exception(use.Exception());
        co_return;
    }
    ai->EndChaseStep();
}

GameUnitEnemyAIController::~GameUnitEnemyAIController() = default;

}  // namespace Qor::Falvenor::Game
