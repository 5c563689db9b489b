#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"
#include "project/Domain/Game/GameUnitActionConfig.h"
#include "project/Domain/Game/IAttack.h"
#include "project/Domain/Game/IDamage.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// The one road of every damage in the battle, and the events the rest of the game hangs on.
// Events are delivered synchronously, in subscription order, inside the call that raises them.
class IGameDamageService : public virtual Object {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    // An action's hit on a unit.
    virtual Platform::Rx::Observable<IAttack> OnAttackPerformed() = 0;
    // Damage applied to a unit.
    virtual Platform::Rx::Observable<IDamage> OnDamageUnit() = 0;
    // A unit was defeated.
    virtual Platform::Rx::Observable<UnitPtr> OnUnitDefeated() = 0;
    // A unit is about to be defeated (before the damage is applied).
    virtual Platform::Rx::Observable<UnitPtr> OnBeforeUnitDefeated() = 0;

    // Damage dealt by an action.
    virtual void Attack(const UnitPtr& attacker, const UnitPtr& target,
                        const std::shared_ptr<GameUnitActionConfig>& action,
                        const BigDouble& damage) = 0;
    // Damage without an attacker.
    virtual void Damage(const UnitPtr& target, const BigDouble& damage) = 0;

protected:
    IGameDamageService() = default;
};

}  // namespace Qor::Falvenor::Game
