#pragma once
#include <cstdint>
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameProjectileService.h"

namespace Qor::Falvenor::Game {

// "PoisonRay": reads value 0 (direct damage, BigDouble), 1 (poison damage per tick, BigDouble),
// 2 (poison duration) and 3 (projectile speed), launches a projectile at the target and awaits its
// hit; then Attack(owner, target, Config, direct damage) and a Poison effect on the target.
class PoisonRayAction final : public GameUnitActionController {
public:
    PoisonRayAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                    std::shared_ptr<IGameDamageService> damageService,
                    std::shared_ptr<IGameProjectileService> projectileService);

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    struct Ray {
        BigDouble directDamage;
        BigDouble poisonDamage;
        float poisonDuration = 0.0f;
    };

    static Platform::Tasks::Task<void> HitAfterFlight(std::weak_ptr<GameUnitActionController> self,
                                                      std::uint64_t useGeneration,
                                                      std::weak_ptr<IGameUnitController> target,
                                                      Ray ray, Platform::Tasks::Task<void> hit);

    std::shared_ptr<IGameDamageService> damageService;
    std::shared_ptr<IGameProjectileService> projectileService;
};

}  // namespace Qor::Falvenor::Game
