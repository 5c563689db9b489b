/*
 * Runs the life of a pooled action: bound by OnSpawned, used through UseAgainst, released by
 * Dispose. UseAgainst goes as far as it can inside the call and hands over to one of two
 * coroutines only when the OnUse work or the effect is still pending. The generation number ties
 * these paths together: each use remembers the one it began with and checks it after every step
 * that could have run other code.
 */
#include "project/Domain/Game/GameUnitActionController.h"

#include <exception>
#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

using Platform::Tasks::Task;

GameUnitActionController::GameUnitActionController(
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : frames(Platform::NotNull(std::move(frames), "frames")),
      completed(Platform::Tasks::CompletedTask()) {}

void GameUnitActionController::OnSpawned(const UnitPtr& owner,
                                         std::shared_ptr<GameUnitActionConfig> config,
                                         bool canBeUsedAutomatically, ReturnToPool returnToPool) {
    ++generation;
    this->config = std::move(config);
    this->owner = owner;
    cooldownRemaining.Set(1.0f);
    this->canBeUsedAutomatically = canBeUsedAutomatically;
    // This subscription lasts until Dispose clears it. A second OnSpawned without a Dispose
    // between would add another countdown, and the cooldown would fall twice as fast.
    disposables.Add(frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                        .Subscribe([this](const Platform::Rx::FrameTick& tick) {
                            const float remaining = cooldownRemaining.Value();
                            if (!(remaining > 0.0f)) return;
                            // With 0.01 left and a frame of 0.016 the result is -0.006, which is
                            // stored as 0.
                            const float lowered = remaining - tick.deltaTime;
                            cooldownRemaining.Set(lowered < 0.0f ? 0.0f : lowered);
                        }));
    this->returnToPool = std::move(returnToPool);
}

void GameUnitActionController::Dispose() {
    ++generation;
    disposables.Clear();
    // The callback is taken out before it is called, so a repeated or nested Dispose cannot hand
    // the action back twice. The explicit nullptr is needed because a moved-from std::function has
    // no guaranteed state.
    ReturnToPool giveBack = std::move(returnToPool);
    returnToPool = nullptr;
    // The action must be owned by a shared_ptr here. The callback can still read the
    // configuration, but must not spawn the action again at once, because the resets below would
    // wipe the new binding.
    if (giveBack) giveBack(shared_from_this());
    config.reset();
    owner.reset();
}

BigDouble GameUnitActionController::GetValue(std::int32_t index) const {
    if (!config) throw Platform::InvalidOperationException("The action has no owner.");
    if (index < 0 || static_cast<std::size_t>(index) >= config->Values.size())
        throw Platform::ArgumentOutOfRangeException(
            "index",
            "Index was out of range. Must be non-negative and less than the size of the "
            "collection.");
    const GameUnitActionConfig::Value& value = config->Values[static_cast<std::size_t>(index)];
    // An unscaled value needs no living owner. A scaled one does: an amount of 10 with a
    // multiplier of 1.5 gives 15.
    if (!value.ScaleWithAttribute) return value.ValueAmount;
    const UnitPtr current = owner.lock();
    if (!current) throw Platform::InvalidOperationException("The action has no owner.");
    return value.ValueAmount *
           current->Stats().GetMultiplierForScalingAttribute(value.ScalingAttribute);
}

float GameUnitActionController::GetFloat(std::int32_t index) const {
    return BigDoubleVexloExtensions::ToFloat(GetValue(index));
}

std::int32_t GameUnitActionController::GetInt(std::int32_t index) const {
    return BigDoubleVexloExtensions::FloorToInt(GetValue(index));
}

// Needs a configuration, so callers check IsCurrent first; Dispose may have cleared it during the
// use.
void GameUnitActionController::StartCooldown() { cooldownRemaining.Set(config->Cooldown); }

Task<void> GameUnitActionController::UseAgainst(UnitPtr target) {
    // Refusals come back as failed tasks, not as exceptions from the call. The cooldown is tested
    // first, so a pooled action whose countdown stopped above 0 reports the cooldown, not the
    // absent owner.
    if (cooldownRemaining.Value() > 0.0f)
        return Platform::Tasks::FromException(
            std::make_exception_ptr(Platform::InvalidOperationException("Action is on cooldown.")));
    if (!config)
        return Platform::Tasks::FromException(std::make_exception_ptr(
            Platform::InvalidOperationException("The action has no owner.")));
    // Taken before OnUse is raised, because a subscriber may dispose or respawn this action.
    const std::uint64_t useGeneration = generation;
    try {
        Task<void> delivered = onUse.OnNext(target);
        if (!delivered.IsCompleted())
            return ContinueAfterOnUse(weak_from_this(), useGeneration, target,
                                      std::move(delivered));
        // Get rethrows a failure of the finished task, which the catch below turns into a failed
        // task, so the effect and the cooldown are skipped.
        delivered.Get();
        if (!IsCurrent(useGeneration)) return completed;
        Task<void> effect = UseAgainstInternal(std::move(target));
        if (!effect.IsCompleted())
            return ContinueAfterEffect(weak_from_this(), useGeneration, std::move(effect));
        effect.Get();
        if (IsCurrent(useGeneration)) StartCooldown();
        return completed;
    } catch (...) {
        return Platform::Tasks::FromException(std::current_exception());
    }
}

// Static with weak parameters, because a member coroutine would keep a bare this that may be gone
// when it resumes.
Task<void> GameUnitActionController::ContinueAfterOnUse(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration,
    std::weak_ptr<IGameUnitController> target, Task<void> delivered) {
    co_await std::move(delivered);
    Task<void> effect;
    {
        // The strong references live only in this block. Kept across the next co_await, they would
        // hold the action and its target alive for the whole effect.
        const auto action = self.lock();
        UnitPtr still = target.lock();
        if (!action || !still || !action->IsCurrent(useGeneration)) co_return;
        effect = action->UseAgainstInternal(std::move(still));
    }
    co_await std::move(effect);
    // Locked and checked again, since the action may have been released during the effect. A
    // failed effect throws at the co_await above and starts no cooldown.
    const auto action = self.lock();
    if (action && action->IsCurrent(useGeneration)) action->StartCooldown();
}

Task<void> GameUnitActionController::ContinueAfterEffect(
    std::weak_ptr<GameUnitActionController> self, std::uint64_t useGeneration, Task<void> effect) {
    co_await std::move(effect);
    const auto action = self.lock();
    if (action && action->IsCurrent(useGeneration)) action->StartCooldown();
}

}  // namespace Qor::Falvenor::Game
