#pragma once
#include <memory>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;
class IGameUnitWorldPresenter;

// The world presenter a collider stands for: the collider's owner itself when it is a presenter
// (as the headless presenter's collider is), else the first IGameUnitWorldPresenter component on
// the node of the engine component that owns the collider. Null when the reference has expired or
// leads to no presenter.
IGameUnitWorldPresenter* FindWorldPresenter(const Platform::Physics2D::PhysicsWorld2D& world,
                                            Platform::Physics2D::ColliderRef ref);

// An area search of the battle: the 2D world's circle-overlap query (every collider counts) into
// one reused list, with room for 10 colliders from the start. ForEachUnit walks the results in the
// order the query returns them and calls `visit` with each unit a presenter shows, skipping
// colliders without one. `visit` may damage, dispose or move units: the list holds references
// that read as expired once their colliders are gone. Searches allocate nothing once the list has
// grown to the crowd it meets.
class GameUnitAreaSearch {
public:
    explicit GameUnitAreaSearch(std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world);

    template <class Visit>
    void ForEachUnit(Platform::Vector2 centre, float radius, Visit visit) {
        world->OverlapCircle(centre, radius, overlapResults);
        // A nested search (from inside `visit`) reuses the list: walk a count taken first, and
        // stop when the list has been refilled under this walk.
        const std::size_t count = overlapResults.size();
        const std::uint64_t search = ++searches;
        for (std::size_t i = 0; i < count && search == searches; ++i) {
            IGameUnitWorldPresenter* presenter = FindWorldPresenter(*world, overlapResults[i]);
            if (presenter == nullptr) continue;
            std::shared_ptr<IGameUnitController> unit = UnitOf(*presenter);
            if (unit) visit(unit);
        }
    }

    Platform::Physics2D::PhysicsWorld2D& World() const noexcept { return *world; }

private:
    static std::shared_ptr<IGameUnitController> UnitOf(const IGameUnitWorldPresenter& presenter);

    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world;
    std::vector<Platform::Physics2D::ColliderRef> overlapResults;
    std::uint64_t searches = 0;
};

}  // namespace Qor::Falvenor::Game
