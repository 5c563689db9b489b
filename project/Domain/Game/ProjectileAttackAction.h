#pragma once
#include <cstdint>
#include <memory>

#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameProjectileService.h"

namespace Qor::Falvenor::Game {

// "ProjectileAttack": launches a projectile (type TypeId, speed value 1) at the target and awaits
// its hit; then every unit within value 0 (splash radius) of the target's position at that moment,
// except the owner, takes Attack(owner, unit, Config, the owner's Damage stat read after the hit).
class ProjectileAttackAction final : public GameUnitActionController {
public:
    ProjectileAttackAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                           std::shared_ptr<IGameDamageService> damageService,
                           std::shared_ptr<IGameProjectileService> projectileService,
                           std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    static Platform::Tasks::Task<void> SplashAfterHit(std::weak_ptr<GameUnitActionController> self,
                                                      std::uint64_t useGeneration,
                                                      std::weak_ptr<IGameUnitController> target,
                                                      Platform::Tasks::Task<void> hit);
    void Splash(const UnitPtr& target);

    std::shared_ptr<IGameDamageService> damageService;
    std::shared_ptr<IGameProjectileService> projectileService;
    GameUnitAreaSearch area;
};

}  // namespace Qor::Falvenor::Game
