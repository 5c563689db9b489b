#pragma once
#include <cstdint>
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Game/IGameUnitActionController.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Heroes/HeroConfig.h"

namespace Qor::Falvenor::Heroes {

// A hero's experience and level, and what the level puts on the hero's unit.
class IHeroLevelController : public virtual Object {
public:
    using LevelPtr = std::shared_ptr<HeroConfig::Level>;
    using ActionPtr = std::shared_ptr<Game::IGameUnitActionController>;
    using UnitPtr = std::shared_ptr<Game::IGameUnitController>;

    virtual const std::shared_ptr<HeroConfig>& Config() const = 0;
    // The accumulated experience; level-ups do not consume it.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentExperience() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() = 0;
    // Always the entry of Levels at CurrentLevel.
    virtual Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevelConfig() = 0;
    // Whether the experience reaches the next level's requirement (false at the last level).
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanLevelUp() = 0;
    // The support action of the current level on the current player unit; empty while the hero's
    // unit is not the player's unit.
    virtual Platform::Rx::IReadOnlyReactiveProperty<ActionPtr>& SupportAction() = 0;
    // One event per level gained.
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnLevelUp() = 0;
    // Starts the support action against `hitUnit` and returns at once.
    virtual void PerformSupportActionAgainst(UnitPtr hitUnit) = 0;

protected:
    IHeroLevelController() = default;
};

}  // namespace Qor::Falvenor::Heroes
