#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// An action's hit on a unit (DamageService::IAttack). A payload is valid only while it is being
// delivered: the service fills one object anew for every event, so a subscriber that keeps
// anything copies it.
class IAttack {
public:
    virtual ~IAttack() = default;

    virtual const std::shared_ptr<IGameUnitController>& Attacker() const = 0;
    virtual const std::shared_ptr<IGameUnitController>& Target() const = 0;
    virtual const std::shared_ptr<GameUnitActionConfig>& Action() const = 0;
    virtual const BigDouble& Damage() const = 0;

protected:
    IAttack() = default;
};

}  // namespace Qor::Falvenor::Game
