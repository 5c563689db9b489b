#pragma once
#include <memory>

#include "common/AsyncObservables/IAsyncObservable.h"
#include "platform/core/Vector2.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Game/GameUnitConfig.h"
#include "project/Domain/Game/GameUnitSide.h"
#include "project/Domain/Game/IGameUnitAIController.h"
#include "project/Domain/Game/IGameUnitActionController.h"
#include "project/Domain/Game/IGameUnitHealthController.h"
#include "project/Domain/Game/IGameUnitStatContainer.h"
#include "project/Domain/Game/IGameUnitStatusEffectController.h"
#include "project/Domain/Game/IGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game {

// One fighter of the battle, through any number of lives (units are pooled). Everything but the
// stats, health and status-effect controllers belongs to the current life.
//
// Units are always held by std::shared_ptr; shared_from_this gives the handle events carry.
class IGameUnitController : public std::enable_shared_from_this<IGameUnitController> {
public:
    using ActionPtr = std::shared_ptr<IGameUnitActionController>;

    virtual ~IGameUnitController() = default;

    // Configuration of the current life; empty before the first life.
    virtual const std::shared_ptr<GameUnitConfig>& Config() const = 0;
    // Where the current life began.
    virtual Platform::Vector2 SpawnPosition() const = 0;
    // The unit's place in the world: its own fallback presenter until the presentation sets one.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<IGameUnitWorldPresenter>>&
    World() = 0;
    virtual IGameUnitStatContainer& Stats() = 0;
    virtual IGameUnitHealthController& Health() = 0;
    // The AI of the current life.
    virtual const std::shared_ptr<IGameUnitAIController>& AIController() const = 0;
    virtual IGameUnitStatusEffectController& StatusEffects() = 0;
    virtual GameUnitSide Side() const = 0;
    // Raised once when the health of the current life first reaches zero.
    virtual AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnDeath() = 0;
    // The actions the unit can use, in the order added.
    virtual Platform::Rx::IReadOnlyReactiveCollection<ActionPtr>& Actions() = 0;
    // Adds the action; disposing the handle removes it again.
    virtual Platform::Rx::Disposable AddAction(ActionPtr action) = 0;
    // Replaces the fallback presenter; InvalidOperationException "World presenter is already
    // set." when the current life already has another presenter.
    virtual void SetWorldPresenter(std::shared_ptr<IGameUnitWorldPresenter> presenter) = 0;

    // The current position: World's presenter's Position.
    Platform::Vector2 Position() { return World().Value()->Position().Value(); }

    // Over Actions in order: the action that may be used automatically, is ready (cooldown 0 or
    // less) and has the largest configured Cooldown; on equal cooldowns the earliest. Empty when
    // none qualifies.
    ActionPtr GetNextAvailableAction();

protected:
    IGameUnitController() = default;
};

}  // namespace Qor::Falvenor::Game
