/*
 * Leads from a collider hit to the unit behind it: ForEachUnit passes each hit to
 * FindWorldPresenter, then asks the presenter for its unit through UnitOf.
 */
#include "project/Domain/Game/GameUnitColliders.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game {

IGameUnitWorldPresenter* FindWorldPresenter(const Platform::Physics2D::PhysicsWorld2D& world,
                                            Platform::Physics2D::ColliderRef ref) {
    Platform::Physics2D::IColliderOwner* owner = world.OwnerOf(ref);
    if (owner == nullptr) return nullptr;
    // This cast comes first, so an owner that is itself a presenter is taken without searching its
    // node.
    if (auto* presenter = dynamic_cast<IGameUnitWorldPresenter*>(owner)) return presenter;
    if (auto* component = dynamic_cast<Platform::Engine::Component*>(owner))
        return component->GetComponent<IGameUnitWorldPresenter>();
    return nullptr;
}

GameUnitAreaSearch::GameUnitAreaSearch(std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world)
    : world(std::move(world)) {
    // The parameter of the same name has been moved from, so the member is tested.
    if (!this->world) throw Platform::ArgumentNullException("world");
    overlapResults.reserve(10);
}

// Defined here because the header only forward-declares the presenter, whose full type this call
// needs.
std::shared_ptr<IGameUnitController> GameUnitAreaSearch::UnitOf(
    const IGameUnitWorldPresenter& presenter) {
    return presenter.GameUnit();
}

}  // namespace Qor::Falvenor::Game
