/*
 * Builds battle units and recycles them. Create takes a unit and an AI from their pools or makes
 * them, opens the life with OnSpawned, adds base stats, actions and difficulty, and lastly lists
 * the unit as active. Disposing the unit calls Return, which delists it at once but queues it with
 * a due time. A frame subscription runs ReturnDueUnits, which strips the stat modifiers and puts
 * unit and AI back into their pools.
 */
#include "project/Domain/Game/GameUnitControllerFactory.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/IDisposable.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Game/GameUnitActionFactory.h"
#include "project/Domain/Game/GameUnitEnemyAIConfig.h"
#include "project/Domain/Game/GameUnitHealthController.h"
#include "project/Domain/Game/GameUnitStatContainer.h"
#include "project/Domain/Game/GameUnitStatsConfig.h"
#include "project/Domain/Game/GameUnitStatusEffectController.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"

namespace Qor::Falvenor::Game {

GameUnitControllerFactory::GameUnitControllerFactory(
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : frames(Platform::NotNull(std::move(frames), "frames")) {}

GameUnitControllerFactory::UnitPtr GameUnitControllerFactory::Create(
    const std::shared_ptr<GameUnitConfig>& config, Platform::Vector2 spawnPosition,
    GameUnitSide side) {
    return Create(config, spawnPosition, side, BigDouble::One);
}

GameUnitControllerFactory::UnitPtr GameUnitControllerFactory::Create(
    const std::shared_ptr<GameUnitConfig>& config, Platform::Vector2 spawnPosition,
    GameUnitSide side, const BigDouble& difficultyMultiplier) {
    // Checked before anything is taken, so a bad call cannot lose a pooled unit or AI.
    if (!config) throw Platform::ArgumentNullException("config");
    const std::shared_ptr<GameUnitController> unit = TakeUnit();
    std::shared_ptr<IGameUnitAIController> ai = TakeAI(side);

    // The unit knows the factory weakly; once the factory has gone, a disposed unit is not
    // returned anywhere.
    unit->OnSpawned(config, spawnPosition, side, std::move(ai),
                    [factory = weak_from_this()](const std::shared_ptr<GameUnitController>& gone) {
                        if (const auto live = factory.lock()) live->Return(gone);
                    });
    Platform::Rx::CompositeDisposable& life = unit->Disposables();
    Platform::Rx::CompositeDisposable& stats = unit->StatModifiers();

    // This must follow OnSpawned, which clears StatModifiers and would wipe changes applied
    // earlier.
    for (const auto& stat : config->Stats) stats.Add(unit->Stats().Apply(stat));

    // The action factory is looked up only for units with actions, so a unit without them needs
    // none bound.
    if (!config->ActionIds.empty()) {
        const auto actionFactory = Get<GameUnitActionFactory>();
        for (const std::string& actionId : config->ActionIds) {
            auto action = actionFactory->Create(actionId, true, unit);
            // Two handles per action end with the life: this one takes it off the unit's list, the
            // next disposes the action itself.
            life.Add(unit->AddAction(action));
            auto disposable = std::dynamic_pointer_cast<Platform::Rx::IDisposable>(action);
            if (disposable)
                life.Add(Platform::Rx::Disposable::Create(
                    [disposable = std::move(disposable)] { disposable->Dispose(); }));
        }
    }

    // The multiplier goes on the four attributes and the experience reward. The remaining stats
    // derive from the attributes, so multiplying those too would count the difficulty twice. A
    // multiplier of one adds no modifiers.
    if (difficultyMultiplier != BigDouble::One) {
        IGameUnitStatContainer& container = unit->Stats();
        for (const auto* stat : {&container.Strength(), &container.Agility(), &container.Wisdom(),
                                 &container.Vitality(), &container.ExperienceReward()})
            stats.Add((*stat)->GenericPipeline()->Multiply(difficultyMultiplier));
    }

    // Added last, so observers of the active units meet one whose stats and actions are complete.
    activeControllers.Add(unit);
    return unit;
}

std::shared_ptr<GameUnitController> GameUnitControllerFactory::TakeUnit() {
    if (!pool.empty()) {
        std::shared_ptr<GameUnitController> unit = std::move(pool.back());
        pool.pop_back();
        return unit;
    }
    auto stats = std::make_shared<GameUnitStatContainer>(*Get<GameUnitStatsConfig>());
    // Health shares the unit's own stat container, so it must be built before the pointer is moved
    // into the unit below.
    auto health = std::make_shared<GameUnitHealthController>(stats, frames);
    auto statusEffects =
        std::make_shared<GameUnitStatusEffectController>(Get<IGameDamageService>(), frames);
    ++created;
    return std::make_shared<GameUnitController>(std::move(stats), std::move(health),
                                                std::move(statusEffects));
}

// The sides have separate pools because their AIs are different classes; a side other than Enemy
// gets the player's AI.
std::shared_ptr<IGameUnitAIController> GameUnitControllerFactory::TakeAI(GameUnitSide side) {
    if (side == GameUnitSide::Enemy) {
        if (!enemyAIPool.empty()) {
            std::shared_ptr<GameUnitEnemyAIController> ai = std::move(enemyAIPool.back());
            enemyAIPool.pop_back();
            return ai;
        }
        return std::make_shared<GameUnitEnemyAIController>(
            Get<IGameController>(), *Get<GameUnitEnemyAIConfig>(),
            Get<Platform::Services::IRandom>(), frames);
    }
    if (!playerAIPool.empty()) {
        std::shared_ptr<GameUnitPlayerAIController> ai = std::move(playerAIPool.back());
        playerAIPool.pop_back();
        return ai;
    }
    return std::make_shared<GameUnitPlayerAIController>(Get<IGameController>(), frames);
}

// The unit is not pooled here, because Dispose still has to disable its status effects after this
// call returns.
void GameUnitControllerFactory::Return(const std::shared_ptr<GameUnitController>& unit) {
    const int index = activeControllers.IndexOf(unit);
    if (index >= 0) activeControllers.RemoveAt(index);
    // One subscription serves all returns; it is made at the first and reused while held.
    if (!returnCheck.IsHeld())
        returnCheck = frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                          .Subscribe([this](const Platform::Rx::FrameTick&) {
                              ReturnDueUnits(frames->Time());
                          });
    if (returningHead == returning.size()) {
        returning.clear();
        returningHead = 0;
    }
    // Each entry gets the same delay, so while frame time does not run backwards the queue stays
    // sorted by due time and ReturnDueUnits can stop at the first entry not yet due.
    returning.push_back(Returning{unit, frames->Time() + ReturnDelaySeconds});
}

void GameUnitControllerFactory::ReturnDueUnits(double now) {
    while (returningHead < returning.size() && returning[returningHead].dueTime <= now) {
        std::shared_ptr<GameUnitController> unit = std::move(returning[returningHead].unit);
        // The unit is moved out and the head advanced before the unit is touched, so a Return made
        // meanwhile may grow or clear the queue without harm to this step.
        ++returningHead;
        unit->EndStatModifiers();
        const std::shared_ptr<IGameUnitAIController>& ai = unit->AIController();
        // The cast yields a second pointer, so the unit keeps its own until the next OnSpawned. By
        // then that AI may already serve another unit.
        if (auto enemy = std::dynamic_pointer_cast<GameUnitEnemyAIController>(ai)) {
            enemyAIPool.push_back(std::move(enemy));
        } else if (auto player = std::dynamic_pointer_cast<GameUnitPlayerAIController>(ai)) {
            playerAIPool.push_back(std::move(player));
        }
        pool.push_back(std::move(unit));
    }
    if (returningHead == returning.size()) {
        returning.clear();
        // Taken entries stay at the front until they outnumber the waiting ones, which keeps
        // erasing cheap. With 65 taken of 129, the 65 are erased and 64 remain; with 65 of 130
        // nothing happens yet.
        returningHead = 0;
    } else if (returningHead > 64 && returningHead * 2 > returning.size()) {
        returning.erase(returning.begin(),
                        returning.begin() + static_cast<std::ptrdiff_t>(returningHead));
        returningHead = 0;
    }
}

GameUnitControllerFactory::~GameUnitControllerFactory() = default;

}  // namespace Qor::Falvenor::Game
