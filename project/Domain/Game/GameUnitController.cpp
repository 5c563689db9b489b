/*
 * Runs the lives of a reusable battle unit. OnSpawned opens a life and hangs its subscriptions on
 * the disposables; the health watch among them leads to HandleDeath, and from there, at once or
 * after a wait, to FinishDeath, which disposes enemies. Dispose closes the life and hands the unit
 * back. The generation number ties delayed work to the life that started it.
 */
#include "project/Domain/Game/GameUnitController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"

namespace Qor::Falvenor::Game {

std::shared_ptr<IGameUnitController> FallbackGameUnitWorldPresenter::GameUnit() const {
    return gameUnit.shared_from_this();
}

// The fallback presenter is declared before the world property in the class, so it exists when the
// property takes it as its first value.
GameUnitController::GameUnitController(
    std::shared_ptr<IGameUnitStatContainer> stats,
    std::shared_ptr<IGameUnitHealthController> health,
    std::shared_ptr<IGameUnitStatusEffectController> statusEffects)
    : fallbackWorldPresenter(std::make_shared<FallbackGameUnitWorldPresenter>(*this)),
      world(fallbackWorldPresenter),
      stats(std::move(stats)),
      health(std::move(health)),
      statusEffects(std::move(statusEffects)) {
    if (!this->stats) throw Platform::ArgumentNullException("stats");
    if (!this->health) throw Platform::ArgumentNullException("health");
    if (!this->statusEffects) throw Platform::ArgumentNullException("statusEffects");
}

// This does not go through Dispose: no shared pointer to the unit can be made any more, so the
// return is dropped instead of called.
GameUnitController::~GameUnitController() {
    // The life's handles refer to the controllers below; end them while those still exist.
    returnToPool = nullptr;
    disposables.Clear();
    statModifiers.Clear();
}

std::shared_ptr<GameUnitController> GameUnitController::Self() {
    return std::static_pointer_cast<GameUnitController>(shared_from_this());
}

void GameUnitController::OnSpawned(std::shared_ptr<GameUnitConfig> config,
                                   Platform::Vector2 spawnPosition, GameUnitSide side,
                                   std::shared_ptr<IGameUnitAIController> aiController,
                                   ReturnToPool returnToPool) {
    ++generation;
    spawned = true;
    dying = false;
    statModifiers.Clear();
    // The position is set before the presenter is published, so observers of World find it at the
    // new spawn point.
    fallbackWorldPresenter->SetPosition(spawnPosition);
    world.Set(fallbackWorldPresenter);
    this->config = std::move(config);
    this->aiController = std::move(aiController);
    this->returnToPool = std::move(returnToPool);
    this->spawnPosition = spawnPosition;
    this->side = side;
    // Health is reset before the death watch subscribes, so the watch does not start on the
    // fraction the last life ended with.
    health->Reset();
    disposables.Add(health->CurrentHealthFraction().Subscribe([this](float fraction) {
        if (fraction > 0.0f || dying) return;
        // Set before the death is raised, because a handler may change health again and must not
        // trigger a second death.
        dying = true;
        HandleDeath();
    }));
    const std::shared_ptr<IGameUnitController> self = shared_from_this();
    this->aiController->Enable(disposables, self);
    statusEffects->Enable(disposables, self);
    health->Enable(disposables);
}

void GameUnitController::HandleDeath() {
    Platform::Tasks::Task<void> delivered = onDeath.OnNext(Platform::Rx::Unit{});
    if (delivered.IsCompleted()) {
        FinishDeath(delivered);
        return;
    }
    // The waiting delivery holds the unit weakly and carries the current generation, so it neither
    // keeps the unit alive nor acts on a later life.
    Platform::Tasks::Forget(AwaitDeath(weak_from_this(), generation, std::move(delivered)));
}

void GameUnitController::FinishDeath(const Platform::Tasks::Task<void>& delivered) {
    if (delivered.IsFaulted()) Platform::Log::Exception(delivered.Exception());
    if (side == GameUnitSide::Enemy) Dispose();
}

Platform::Tasks::Task<void> GameUnitController::AwaitDeath(std::weak_ptr<IGameUnitController> self,
                                                           std::uint64_t lifeGeneration,
                                                           Platform::Tasks::Task<void> delivered) {
    co_await delivered.Completion();
    const auto unit = std::static_pointer_cast<GameUnitController>(self.lock());
    // A death in generation 1 that is still waiting when Dispose makes it 2 and a respawn makes it
    // 3 stops here, leaving the new life alone.
    if (!unit || unit->generation != lifeGeneration || !unit->spawned) co_return;
    unit->FinishDeath(delivered);
}

void GameUnitController::Dispose() {
    if (!spawned) return;
    // Cleared first, so a Dispose reached again from the clean-up below returns at once.
    spawned = false;
    ++generation;
    disposables.Clear();
    // Moved to a local so the member is already empty while the callback runs. The explicit null
    // is needed because a moved-from std::function has no specified content.
    ReturnToPool giveBack = std::move(returnToPool);
    returnToPool = nullptr;
    if (giveBack) giveBack(Self());
    statusEffects->Disable();
}

Platform::Rx::Disposable GameUnitController::AddAction(ActionPtr action) {
    if (!action) throw Platform::ArgumentNullException("action");
    actions.Add(action);
    // The handle captures a raw pointer to the list, so it checks first that the unit still lives;
    // during the unit's destruction it does nothing. It also does nothing if the action has
    // already left the list.
    return Platform::Rx::Disposable::Create(
        [list = &actions, life = std::weak_ptr<IGameUnitController>(weak_from_this()),
         added = std::weak_ptr<IGameUnitActionController>(action)] {
            if (life.expired()) return;
            const auto removed = added.lock();
            const int index = removed ? list->IndexOf(removed) : -1;
            if (index >= 0) list->RemoveAt(index);
        });
}

void GameUnitController::SetWorldPresenter(std::shared_ptr<IGameUnitWorldPresenter> presenter) {
    // One presenter may replace the fallback per life, since OnSpawned puts the fallback back.
    // This test runs before the null check.
    if (world.Value() != fallbackWorldPresenter)
        throw Platform::InvalidOperationException("World presenter is already set.");
    if (!presenter) throw Platform::ArgumentNullException("presenter");
    world.Set(std::move(presenter));
}

}  // namespace Qor::Falvenor::Game
