#pragma once
#include <cstdint>
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "project/Domain/Game/GameUnitActionFactory.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Heroes {

// A hero's experience and level, and the level's stats and actions on the hero's unit while that
// unit is the player's unit ("the hero's unit": the player unit whose configuration TypeId equals
// the hero's Id).
//
// Derived values follow the experience and the level at once: CurrentLevelConfig is
// Levels[CurrentLevel]; CanLevelUp is CurrentLevel < Levels.size() - 1 and CurrentExperience >=
// Levels[CurrentLevel + 1]->RequiredExperience. When the level changes, CurrentLevelConfig is
// updated first, then CanLevelUp, then the level is applied.
//
// Initialize starts, in this order:
//   1. Level application, whenever the player unit or CurrentLevel changes (both also at once):
//      everything the previous application put on a unit is taken off (stat modifiers removed,
//      actions removed from the unit and handed back to the action factory) and SupportAction
//      empties; then, on the hero's unit only: each of the level's Stats is applied to the unit's
//      stats, in order; each of its Actions is made by the action factory (usable
//      automatically) and added to the unit; the SupportAction is made (not usable
//      automatically), becomes SupportAction and is added to the unit.
//   2. Level-ups, whenever CanLevelUp is true (also at once): CurrentLevel rises by 1, then
//      OnLevelUp fires, repeated while CanLevelUp stays true; so one gain of experience may pass
//      several levels, each applied in turn and each with its own OnLevelUp.
//   3. Experience: for each unit of the damage service's before-defeat event that is on the
//      Enemy side, while the player unit is the hero's unit, the defeated unit's current
//      ExperienceReward is added to CurrentExperience.
// A second Initialize, or one after Dispose, does nothing.
//
// Dispose ends the reactions and takes the current application off its unit. Destroying the
// controller does the same.
//
// Errors: a level that names no entry of Levels (or an empty entry) is a configuration error,
// raised by the constructor: ArgumentOutOfRangeException "Hero '<id>' has no level <n>." for
// "level" when the given level is outside Levels, ArgumentException with the same text for
// "config" when an entry from 1 on is empty. Null arguments are ArgumentNullExceptions naming
// them. An action id the action factory does not know, or a stat id the unit does not hold, fails
// in the factory or the stats (and reaches whoever changed the player unit or the experience); what
// was applied before the failure stays until the next application.
class HeroLevelController final : public IHeroLevelController,
                                  public IInitializable,
                                  public Platform::Rx::IDisposable {
public:
    HeroLevelController(std::shared_ptr<HeroConfig> config,
                        std::shared_ptr<Game::IGameController> gameController,
                        std::shared_ptr<Game::GameUnitActionFactory> actionFactory,
                        std::shared_ptr<Game::IGameDamageService> attackService,
                        BigDouble experience, std::int32_t level);
    HeroLevelController(const HeroLevelController&) = delete;
    HeroLevelController& operator=(const HeroLevelController&) = delete;
    ~HeroLevelController() override;

    void Initialize() override;
    void Dispose() override;

    const std::shared_ptr<HeroConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentExperience() override {
        return currentExperience;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override {
        return currentLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevelConfig() override {
        return currentLevelConfig;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanLevelUp() override { return canLevelUp; }
    Platform::Rx::IReadOnlyReactiveProperty<ActionPtr>& SupportAction() override {
        return supportAction;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnLevelUp() override { return onLevelUp; }
    // Starts UseAgainst(hitUnit) of the current SupportAction without awaiting it; a failure of
    // the use (among them InvalidOperationException "Action is on cooldown.") goes to the log, not
    // to the caller. Without a SupportAction nothing happens.
    void PerformSupportActionAgainst(UnitPtr hitUnit) override;

private:
    static std::shared_ptr<HeroConfig> Checked(std::shared_ptr<HeroConfig> config);
    LevelPtr LevelAt(std::int32_t level) const;
    bool EvaluateCanLevelUp() const;
    bool IsHeroUnit(const UnitPtr& unit) const;
    void Apply();
    void LevelUpWhilePossible();
    void AddExperienceFor(const UnitPtr& defeated);

    std::shared_ptr<HeroConfig> config;
    std::shared_ptr<Game::IGameController> gameController;
    std::shared_ptr<Game::GameUnitActionFactory> actionFactory;
    std::shared_ptr<Game::IGameDamageService> attackService;
    Platform::Rx::ReactiveProperty<BigDouble> currentExperience;
    Platform::Rx::ReactiveProperty<std::int32_t> currentLevel;
    Platform::Rx::ReactiveProperty<LevelPtr> currentLevelConfig;
    Platform::Rx::ReactiveProperty<bool> canLevelUp;
    Platform::Rx::Subject<Platform::Rx::Unit> onLevelUp;
    Platform::Rx::ReactiveProperty<ActionPtr> supportAction;
    Platform::Rx::CompositeDisposable derivations;  // the derived values' own subscriptions
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::CompositeDisposable levelUpgrades;
    bool initialized = false;
    bool disposed = false;
    bool levelingUp = false;
};

}  // namespace Qor::Falvenor::Heroes
