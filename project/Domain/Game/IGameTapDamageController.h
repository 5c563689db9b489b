#pragma once
#include <cstdint>

#include "common/Initalizables/Object.h"
#include "platform/core/Vector2.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::Game {

// The player's taps on the battle: damage around the tapped point and the charge of the selected
// hero's support action.
class IGameTapDamageController : public virtual Object {
public:
    // A tap at a world position.
    virtual void OnTap(Platform::Vector2 position) = 0;
    // Hitting taps since the support action last fired.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& HitsSinceLastSupportAttack() = 0;

protected:
    IGameTapDamageController() = default;
};

}  // namespace Qor::Falvenor::Game
