/*
 * Drives a unit without player input: each frame it either picks a target or moves towards and
 * strikes the one it has. Enable starts a life by resetting the state and subscribing to frames
 * and to targetEnemy, and its last disposable ends that life. Changes of targetEnemy pass through
 * WatchTarget, which keeps one health subscription on the current target. An action that takes
 * several frames is finished by a detached coroutine, and isExecutingAction holds back further
 * updates until then.
 */
#include "project/Domain/Game/GameUnitPlayerAIController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Game/GameUnitChase.h"
#include "project/Domain/Game/GameUnitMath.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

GameUnitPlayerAIController::GameUnitPlayerAIController(
    std::weak_ptr<IGameController> gameController,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : gameController(std::move(gameController)),
      frames(Platform::NotNull(std::move(frames), "frames")) {}

void GameUnitPlayerAIController::Enable(Platform::Rx::CompositeDisposable& disposables,
                                        const UnitPtr& owner) {
    // Enable and the teardown each advance the counter, so a use begun in one life never matches a
    // later one. The first life runs as 1, its end makes 2, and the next life runs as 3.
    ++generation;
    this->owner = owner.get();
    spawnTime = GameTime();
    steeringTarget.Set(owner->SpawnPosition());
    isExecutingAction = false;
    targetEnemy.Set(nullptr);
    disposables.Add(frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                        .Subscribe([this](const Platform::Rx::FrameTick&) {
                            if (GameTime() - spawnTime > 0.2f && !isExecutingAction &&
                                this->owner->Health().IsAlive())
                                Update();
                        }));
    disposables.Add(targetEnemy.Subscribe([this](const UnitPtr& target) { WatchTarget(target); }));
    // Ends the life: the health watch goes before the target is emptied, and the advanced
    // generation makes a use still pending harmless to the next life.
    disposables.Add(Platform::Rx::Disposable::Create([this] {
        targetHealthWatch.Dispose();
        targetEnemy.Set(nullptr);
        ++generation;
        this->owner = nullptr;
    }));
}

void GameUnitPlayerAIController::WatchTarget(const UnitPtr& target) {
    targetHealthWatch.Dispose();
    if (!target) return;
    // The raw pointer serves only for comparing identity, so the subscription does not keep the
    // target alive. A delivery from an earlier target fails the comparison and cannot clear a
    // newer one.
    IGameUnitController* const watched = target.get();
    Platform::Rx::Disposable watch =
        target->Health().CurrentHealthFraction().Subscribe([this, watched](float fraction) {
            if (fraction <= 0.0f && targetEnemy.Value().get() == watched) targetEnemy.Set(nullptr);
        });
    // The first delivery may already have emptied the target (and ended the watch of it).
    if (targetEnemy.Value().get() == watched) targetHealthWatch = std::move(watch);
}

void GameUnitPlayerAIController::Update() {
    const auto game = gameController.lock();
    if (!game) return;
    const UnitPtr target = targetEnemy.Value();
    if (!target) {
        ChooseTarget(*game);
        return;
    }
    FightTarget(target);
}

void GameUnitPlayerAIController::ChooseTarget(IGameController& game) {
    const Platform::Vector2 ownerPosition = owner->Position();
    UnitPtr best;
    float bestDistance = 0.0f;
    for (const UnitPtr& unit : game.ActiveUnits().Items()) {
        if (unit->Side() != GameUnitSide::Enemy || !unit->Health().IsAlive()) continue;
        const float distance = Distance(ownerPosition, unit->Position());
        // With distances 4, 3 and 3 the second unit is kept, because the third is not strictly
        // nearer. With no living enemy, best stays null and the search runs again next frame.
        if (!best || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    targetEnemy.Set(std::move(best));
}

void GameUnitPlayerAIController::FightTarget(const UnitPtr& target) {
    const auto action = ApproachTarget(*owner, target->Position(), steeringTarget);
    if (!action) return;
    // Raised before the use starts, so the frame handler stays out for as long as the use is
    // pending.
    isExecutingAction = true;
    Platform::Tasks::Task<void> use = action->UseAgainst(target);
    // A use that completes at once is settled below in the same frame, without starting a
    // coroutine.
    if (!use.IsCompleted()) {
        Platform::Tasks::Forget(FinishUse(weak_from_this(), generation, std::move(use)));
        return;
    }
    isExecutingAction = false;
    if (use.IsFaulted()) Platform::Log::Exception(use.Exception());
}

Platform::Tasks::Task<void> GameUnitPlayerAIController::FinishUse(
    std::weak_ptr<GameUnitPlayerAIController> self, std::uint64_t lifeGeneration,
    Platform::Tasks::Task<void> use) {
    co_await use.Completion();
    // The coroutine holds the controller weakly while it waits, so a pending use does not prolong
    // its life. It touches the flag only if the controller still exists and is in the life that
    // began the use.
    const auto ai = self.lock();
    if (!ai || ai->generation != lifeGeneration) co_return;
    ai->isExecutingAction = false;
    if (use.IsFaulted()) Platform::Log::Exception(use.Exception());
}

GameUnitPlayerAIController::~GameUnitPlayerAIController() = default;

}  // namespace Qor::Falvenor::Game
