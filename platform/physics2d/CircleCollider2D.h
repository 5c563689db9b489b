#pragma once
#include <cstddef>

#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/IColliderOwner.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Platform::Physics2D {

class Physics2DSystem;

// A circle collider on a node: `node.AddComponent<CircleCollider2D>(system, radius)`.
//
// Registered in the system's world exactly while the component is active and enabled (from its
// OnEnable to its OnDisable; destroying it unregisters it). Its circle is defined in the node's
// own space: the centre is `offset` carried to world space by the node's transform, the radius
// is `radius` times the larger absolute world scale of x and y (so a node shrunk to nothing has
// a zero-radius circle at its position). The circle follows the node when it is enabled and at
// each of the system's synchronisations (see Physics2DSystem).
//
// The component is the collider's owner: a query result maps back to it, and through its node
// to any component there (FindComponent). The radius is checked like CircleCollider's
// (ArgumentOutOfRangeException "The radius must be a finite number that is not negative",
// parameter "radius"); an offset must be finite (ArgumentException "The offset must have finite
// coordinates", parameter "offset"). A node placement that is not finite leaves the circle where
// it was.
class CircleCollider2D final : public Engine::Component, public IColliderOwner {
public:
    CircleCollider2D(Physics2DSystem& system, float radius, Vector2 offset = {});
    ~CircleCollider2D() override;

    float Radius() const noexcept { return radius; }
    void SetRadius(float value);
    Vector2 Offset() const noexcept { return offset; }
    void SetOffset(Vector2 value);

    // The world circle as last synchronised, and its current registration (empty while not
    // registered).
    const CircleCollider& Collider() const noexcept { return collider; }
    ColliderRef Ref() const noexcept { return collider.Ref(); }

    // Moves the circle to the node's current world placement now.
    void SyncTransform();

    // The first component of type T (interfaces included) on the node of the collider that
    // `ref` names in `world`; null when the reference has expired, its collider is not a
    // CircleCollider2D's, or the node has no such component.
    template <class T>
    static T* FindComponent(const PhysicsWorld2D& world, ColliderRef ref) {
        CircleCollider2D* owner = world.OwnerAs<CircleCollider2D>(ref);
        return owner != nullptr ? owner->GetComponent<T>() : nullptr;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DSystem;

    static constexpr std::size_t NotListed = static_cast<std::size_t>(-1);

    Physics2DSystem* system;
    CircleCollider collider;
    float radius;
    Vector2 offset;
    std::size_t listed = NotListed;  // index in the system's list while registered
};

}  // namespace Qor::Platform::Physics2D
