#pragma once
#include <cstddef>
#include <vector>

#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Platform::Engine {
class Engine;
}

namespace Qor::Platform::Physics2D {

class CircleCollider2D;

// The collision world of a running engine and the step that keeps it in line with the node tree.
//
// Owns a PhysicsWorld2D. CircleCollider2D components made with this system register their
// circles in it while they are active and enabled. Once a frame, at `syncPhase` (after that
// phase's components, as an engine phase hook with `hookOrder`), every registered component's
// circle is moved to its node's current world placement (SyncTransforms). With the default, the
// early update, queries made during a frame's update see where nodes stood when the frame began
// (after anything moved at the early update); a component also takes its node's placement at
// once when it is enabled. Code that moves nodes and queries in the same frame and needs the new
// places calls SyncTransforms first.
//
// Lifetime: the system may be destroyed before the engine or the components; its components are
// then detached (they stop registering anything), and the world's colliders are detached with the
// world. Main thread only.
class Physics2DSystem {
public:
    explicit Physics2DSystem(Engine::Engine& engine,
                             float cellSize = PhysicsWorld2D::DefaultCellSize,
                             Tasks::FramePhase syncPhase = Tasks::FramePhase::EarlyUpdate,
                             int hookOrder = 0);
    ~Physics2DSystem();
    Physics2DSystem(const Physics2DSystem&) = delete;
    Physics2DSystem& operator=(const Physics2DSystem&) = delete;

    PhysicsWorld2D& World() noexcept { return world; }
    const PhysicsWorld2D& World() const noexcept { return world; }

    // Moves every registered component's circle to its node's world placement now.
    void SyncTransforms();

    // Active and enabled CircleCollider2D components of this system.
    std::size_t ComponentCount() const noexcept { return components.size(); }

private:
    friend class CircleCollider2D;

    void Add(CircleCollider2D& component);
    void Remove(CircleCollider2D& component) noexcept;

    PhysicsWorld2D world;
    std::vector<CircleCollider2D*> components;
    Rx::Disposable hook;  // last: disposed first, before the lists it reads go away
};

}  // namespace Qor::Platform::Physics2D
