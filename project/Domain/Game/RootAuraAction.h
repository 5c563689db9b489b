#pragma once
#include <cstdint>
#include <memory>

#include "platform/rx/CompositeDisposable.h"
#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/GameUnitColliders.h"
#include "project/Domain/Game/IGameDamageService.h"

namespace Qor::Falvenor::Game {

// "RootAura": every unit within value 0 (radius) of the owner's position, except the owner, takes
// Attack(owner, unit, Config, value 1) and a multiply-by-0 modifier on its MovementSpeed (it cannot
// move). Completes at once. Each use starts a wait of value 2 seconds (game time, frame update)
// that then ends every root of this action together, so a later use's roots can end early when an
// earlier use's wait ends. The roots belong to the action: disposing the action ends them at once,
// and a wait of an earlier owner's use never ends the roots of a later owner.
class RootAuraAction final : public GameUnitActionController {
public:
    RootAuraAction(std::shared_ptr<Platform::Engine::IFrameSource> frames,
                   std::shared_ptr<IGameDamageService> damageService,
                   std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);
    ~RootAuraAction();

    void Dispose() override;

    // Roots in force.
    std::size_t RootCount() const noexcept { return rootEffectDisposables.Count(); }

protected:
    Platform::Tasks::Task<void> UseAgainstInternal(UnitPtr target) override;

private:
    static Platform::Tasks::Task<void> EndRootsAfter(std::weak_ptr<GameUnitActionController> self,
                                                     std::uint64_t useGeneration, float seconds);

    std::shared_ptr<IGameDamageService> damageService;
    GameUnitAreaSearch area;
    Platform::Rx::CompositeDisposable rootEffectDisposables;
};

}  // namespace Qor::Falvenor::Game
