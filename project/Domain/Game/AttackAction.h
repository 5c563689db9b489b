#pragma once
#include <memory>

#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"

namespace Qor::Falvenor::Game {

// "Attack": every unit within value 0 (radius) of the target's position, except the owner and
// whatever its side, takes Attack(owner, unit, Config, the owner's Damage stat read at that hit).
// Completes at once.
class AttackAction final : public GameUnitActionController {
public:
    AttackAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                 std::shared_ptr<IGameDamageService> damageService,
                 std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    std::shared_ptr<IGameDamageService> damageService;
    GameUnitAreaSearch area;
};

}  // namespace Qor::Falvenor::Game
