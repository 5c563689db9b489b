#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "project/Domain/Game/DamageOverTimeEffectType.h"
#include "project/Domain/Game/IDamageOverTimeEffect.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// A unit's damage-over-time effects, each dealing its damage once a second through the damage
// service.
class IGameUnitStatusEffectController {
public:
    virtual ~IGameUnitStatusEffectController() = default;

    virtual Platform::Rx::IReadOnlyReactiveCollection<std::shared_ptr<IDamageOverTimeEffect>>&
    DamageOverTimeEffects() = 0;
    virtual void AddDamageOverTimeEffect(DamageOverTimeEffectType type,
                                         const BigDouble& damagePerSecond, float duration) = 0;
    // Starts the once-a-second tick for the owner's current life; its handle goes into
    // `disposables`.
    virtual void Enable(Platform::Rx::CompositeDisposable& disposables,
                        const std::shared_ptr<IGameUnitController>& owner) = 0;
    virtual void Disable() = 0;

protected:
    IGameUnitStatusEffectController() = default;
};

}  // namespace Qor::Falvenor::Game
