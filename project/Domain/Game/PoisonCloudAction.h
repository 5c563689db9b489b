#pragma once
#include <memory>

#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"

namespace Qor::Falvenor::Game {

// "PoisonCloud": every unit within value 0 (radius) of the target's position, except the owner,
// gets a Poison damage-over-time effect of value 1 (damage per tick, BigDouble) for value 2
// (duration in seconds). No damage now and no attack event. Completes at once.
class PoisonCloudAction final : public GameUnitActionController {
public:
    PoisonCloudAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                      std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    GameUnitAreaSearch area;
};

}  // namespace Qor::Falvenor::Game
