#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// Damage applied to a unit (DamageService::IDamage). Valid only while it is being delivered (see
// IAttack).
class IDamage {
public:
    virtual ~IDamage() = default;

    virtual const std::shared_ptr<IGameUnitController>& Target() const = 0;
    virtual const BigDouble& Damage() const = 0;

protected:
    IDamage() = default;
};

}  // namespace Qor::Falvenor::Game
