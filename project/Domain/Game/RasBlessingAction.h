#pragma once
#include <memory>

#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"

namespace Qor::Falvenor::Game {

// "RasBlessing": every unit within value 0 (radius) of the owner's position, except the owner,
// takes Attack(owner, unit, Config, value 1); then the owner is healed by (value 1 x units hit) x
// value 2 (heal factor), also when nothing was hit (a heal of 0). Completes at once.
class RasBlessingAction final : public GameUnitActionController {
public:
    RasBlessingAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                      std::shared_ptr<IGameDamageService> damageService,
                      std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    std::shared_ptr<IGameDamageService> damageService;
    GameUnitAreaSearch area;
};

}  // namespace Qor::Falvenor::Game
