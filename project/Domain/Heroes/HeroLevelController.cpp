/*
 * Turns experience from defeated enemies into hero levels and puts the current level's stats and
 * actions on the hero's unit. A defeat raises currentExperience, whose subscription recomputes
 * canLevelUp; when that becomes true, LevelUpWhilePossible raises currentLevel, and each new level
 * runs Apply. The constructor subscribes the derived values before Initialize can subscribe Apply,
 * so currentLevelConfig is already up to date when Apply reads it. levelUpgrades holds the handles
 * that undo the last application.
 */
#include "project/Domain/Heroes/HeroLevelController.h"

#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/Game/GameUnitSide.h"

namespace Qor::Falvenor::Heroes {

namespace {

std::string NoLevelMessage(const std::string& heroId, std::size_t level) {
    return Platform::Format("Hero '{0}' has no level {1}.", heroId, level);
}

// A handle that hands the action back to its factory when disposed.
Platform::Rx::Disposable ReturnOnDispose(std::shared_ptr<Game::IGameUnitActionController> action) {
    return Platform::Rx::Disposable::Create([action = std::move(action)] {
        // The cast is needed because the handle knows the action only by its interface; an action
        // that is not disposable is simply released.
        if (auto* disposable = dynamic_cast<Platform::Rx::IDisposable*>(action.get()))
            disposable->Dispose();
    });
}

}  // namespace

HeroLevelController::HeroLevelController(std::shared_ptr<HeroConfig> config,
                                         std::shared_ptr<Game::IGameController> gameController,
                                         std::shared_ptr<Game::GameUnitActionFactory> actionFactory,
                                         std::shared_ptr<Game::IGameDamageService> attackService,
                                         BigDouble experience, std::int32_t level)
    : config(Checked(std::move(config))),
      gameController(std::move(gameController)),
      actionFactory(std::move(actionFactory)),
      attackService(std::move(attackService)),
      currentExperience(experience),
      currentLevel(level) {
    if (!this->gameController) throw Platform::ArgumentNullException("gameController");
    if (!this->actionFactory) throw Platform::ArgumentNullException("actionFactory");
    if (!this->attackService) throw Platform::ArgumentNullException("attackService");
    // With three filled entries, levels 0 to 2 pass and 3 is refused. LevelAt relies on this and
    // indexes without a check of its own.
    if (level < 0 || static_cast<std::size_t>(level) >= this->config->Levels.size() ||
        !this->config->Levels[static_cast<std::size_t>(level)])
        throw Platform::ArgumentOutOfRangeException(
            "level", Platform::Format("Hero '{0}' has no level {1}.", this->config->Id, level));

    // Both deliver their current value at once, which sets the derived values.
    derivations.Add(currentLevel.Subscribe([this](std::int32_t changed) {
        currentLevelConfig.Set(LevelAt(changed));
        canLevelUp.Set(EvaluateCanLevelUp());
    }));
    derivations.Add(currentExperience.Subscribe(
        [this](const BigDouble&) { canLevelUp.Set(EvaluateCanLevelUp()); }));
}

HeroLevelController::~HeroLevelController() {
    disposables.Dispose();
    levelUpgrades.Dispose();
}

// Runs while the members are initialised, so a bad configuration is refused before anything else
// is set up. The loop starts at 1: an empty entry 0 passes here, and the constructor refuses it
// only as the starting level.
std::shared_ptr<HeroConfig> HeroLevelController::Checked(std::shared_ptr<HeroConfig> config) {
    if (!config) throw Platform::ArgumentNullException("config");
    for (std::size_t index = 1; index < config->Levels.size(); ++index)
        if (!config->Levels[index])
            throw Platform::ArgumentException(NoLevelMessage(config->Id, index), "config");
    return config;
}

IHeroLevelController::LevelPtr HeroLevelController::LevelAt(std::int32_t level) const {
    return config->Levels[static_cast<std::size_t>(level)];
}

// Suppose Levels has entries 0 to 3, and levels 2 and 3 need 100 and 250. A hero at level 1 with
// 120 experience gets true, at level 2 the same 120 gives false, and at level 3 the next index 4
// equals the count, which gives false for any experience.
bool HeroLevelController::EvaluateCanLevelUp() const {
    const auto next = static_cast<std::size_t>(currentLevel.Value()) + 1;
    if (next >= config->Levels.size()) return false;
    return currentExperience.Value() >= config->Levels[next]->RequiredExperience;
}

bool HeroLevelController::IsHeroUnit(const UnitPtr& unit) const {
    return unit && unit->Config() && unit->Config()->TypeId == config->Id;
}

void HeroLevelController::Initialize() {
    if (initialized || disposed) return;
    initialized = true;
    disposables.Add(gameController->PlayerUnit().Subscribe([this](const UnitPtr&) { Apply(); }));
    disposables.Add(currentLevel.Subscribe([this](std::int32_t) { Apply(); }));
    // Subscribed after the application, so levels already earned at the start are each put on the
    // unit as they are gained.
    disposables.Add(canLevelUp.Subscribe([this](bool can) {
        if (can) LevelUpWhilePossible();
    }));
    disposables.Add(attackService->OnBeforeUnitDefeated().Subscribe(
        [this](const UnitPtr& defeated) { AddExperienceFor(defeated); }));
}

void HeroLevelController::Dispose() {
    if (disposed) return;
    disposed = true;
    // The reactions end before the upgrades come off, so no event can apply the level again in
    // between.
    disposables.Dispose();
    levelUpgrades.Dispose();
    supportAction.Set(nullptr);
}

void HeroLevelController::Apply() {
    // Runs before the unit check, so the old upgrades are also undone when the new player unit
    // belongs to another hero or is empty.
    levelUpgrades.Clear();
    supportAction.Set(nullptr);
    const UnitPtr unit = gameController->PlayerUnit().Value();
    if (!IsHeroUnit(unit)) return;

    const LevelPtr level = currentLevelConfig.Value();
    for (const auto& stat : level->Stats) levelUpgrades.Add(unit->Stats().Apply(stat));
    for (const std::string& actionId : level->Actions) {
        const ActionPtr action = actionFactory->Create(actionId, true, unit);
        Platform::Rx::Disposable giveBack = ReturnOnDispose(action);
        levelUpgrades.Add(unit->AddAction(action));
        // Added behind the removal handle, as the action has to leave the unit before it goes back
        // to the factory.
        levelUpgrades.Add(std::move(giveBack));
    }
    const ActionPtr support = actionFactory->Create(level->SupportAction, false, unit);
    Platform::Rx::Disposable giveBack = ReturnOnDispose(support);
    supportAction.Set(support);
    levelUpgrades.Add(unit->AddAction(support));
    levelUpgrades.Add(std::move(giveBack));
}

void HeroLevelController::LevelUpWhilePossible() {
    if (levelingUp) return;  // the loop below is already running further up the stack
    levelingUp = true;
    // Clears the flag on every way out, including an exception from a subscriber; a flag left true
    // would block all later level-ups.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{levelingUp};
    // Each new level recomputes canLevelUp through the constructor's subscription, so the
    // condition is fresh on every pass. With 300 experience and requirements of 100, 250 and 500
    // for levels 2, 3 and 4, a hero at level 1 passes twice and stops at level 3.
    while (canLevelUp.Value()) {
        currentLevel.Set(currentLevel.Value() + 1);
        onLevelUp.OnNext(Platform::Rx::Unit{});
    }
}

void HeroLevelController::AddExperienceFor(const UnitPtr& defeated) {
    if (!defeated || defeated->Side() != Game::GameUnitSide::Enemy) return;
    if (!IsHeroUnit(gameController->PlayerUnit().Value())) return;
    // The level-ups run inside this Set, as reactions to the new sum.
    currentExperience.Set(currentExperience.Value() +
                          defeated->Stats().ExperienceReward()->Value());
}

void HeroLevelController::PerformSupportActionAgainst(UnitPtr hitUnit) {
    // The local copy keeps the action alive during the call, even if supportAction is emptied
    // meanwhile.
    const ActionPtr action = supportAction.Value();
    if (!action) return;
    Platform::Tasks::Forget(action->UseAgainst(std::move(hitUnit)));
}

}  // namespace Qor::Falvenor::Heroes
