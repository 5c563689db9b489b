#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameProjectileService.h"

namespace Qor::Falvenor::Game {

// "DancingBlade": blades that fly as projectiles and bounce. Values: 0 the damage of one blade hit
// (float), 1 the number of blades (int), 2 the bounces per blade (int), 3 the blade speed (float),
// 4 the seek range (float).
//
// A use throws one blade at the target, then walks the units within the seek range of the
// target's position and gives a blade of its own to each unit that is not the target and is not
// of the owner's side, while blades remain. It completes at once: the cooldown starts while the
// blades fly. A blade flies to its unit and, at the hit, deals its damage through Damage (no
// attack event); with bounces left it seeks around the owner's current position for the first
// unit not of the owner's side that is not its current unit, and flies there from the current
// unit's position with one bounce fewer. Only the current unit is excluded, so a blade may bounce
// back. A blade whose action was disposed while it flew ends without dealing damage.
class DancingBladeAction final : public GameUnitActionController {
public:
    DancingBladeAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                       std::shared_ptr<IGameProjectileService> projectileService,
                       std::shared_ptr<IGameDamageService> damageService,
                       std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    struct Blade {
        BigDouble damage;
        std::int32_t bounces = 0;
        float speed = 0.0f;
        float seekRange = 0.0f;
    };

    static Platform::Tasks::Task<void> ThrowBlade(std::weak_ptr<GameUnitActionController> self,
                                                  std::uint64_t useGeneration,
                                                  std::weak_ptr<IGameUnitController> unit,
                                                  std::optional<Platform::Vector3> start,
                                                  Blade blade);

    std::shared_ptr<IGameProjectileService> projectileService;
    std::shared_ptr<IGameDamageService> damageService;
    GameUnitAreaSearch area;
};

}  // namespace Qor::Falvenor::Game
