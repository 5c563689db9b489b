#pragma once
#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/IColliderOwner.h"

namespace Qor::Platform::Physics2D {

class PhysicsWorld2D;

// A circle in a PhysicsWorld2D (centre and radius in world units), found by the world's overlap
// queries while it is enabled. Whoever creates it owns it (typically the engine's collider
// component, as a member); the world refers to it without owning it.
//
// Registration: the collider is registered in its world exactly while it is enabled. Each
// registration is new: it goes to the end of the world's registration order and gets a new
// ColliderRef (Ref), and the references of an earlier registration read as expired. Destroying
// the collider unregisters it.
//
// Moving: SetCentre and SetRadius take effect for the next query. A change that keeps the centre
// in the same grid cell updates the stored circle in place; crossing into another cell moves one
// entry from that cell's list to the other's.
//
// Lifetime: the world may be destroyed before its colliders. The colliders are then detached:
// World() reads null, they keep their values, and enabling one no longer registers it anywhere.
// The owner is not owned and must outlive the collider (it does when it holds the collider).
//
// Checks: a centre must have finite coordinates (ArgumentException "The centre must have finite
// coordinates", parameter "centre"); a radius must be finite and not negative
// (ArgumentOutOfRangeException "The radius must be a finite number that is not negative",
// parameter "radius"). A refused value changes nothing. Main thread only (like its world).
class CircleCollider {
public:
    CircleCollider(PhysicsWorld2D& world, Vector2 centre, float radius,
                   IColliderOwner* owner = nullptr, bool enabled = true);
    ~CircleCollider();
    CircleCollider(const CircleCollider&) = delete;
    CircleCollider& operator=(const CircleCollider&) = delete;

    Vector2 Centre() const noexcept { return centre; }
    void SetCentre(Vector2 value);
    float Radius() const noexcept { return radius; }
    void SetRadius(float value);

    bool IsEnabled() const noexcept { return enabled; }
    void SetEnabled(bool value);
    // Enabled and in a world that still exists.
    bool IsRegistered() const noexcept { return enabled && world != nullptr; }
    // The current registration; empty while not registered.
    ColliderRef Ref() const noexcept;

    IColliderOwner* Owner() const noexcept { return owner; }
    // The owner as T (interfaces included), or null when there is none or it is not a T.
    template <class T>
    T* OwnerAs() const noexcept {
        return dynamic_cast<T*>(owner);
    }

    // The world this collider belongs to; null once that world is gone.
    PhysicsWorld2D* World() const noexcept { return world; }

private:
    friend class PhysicsWorld2D;

    PhysicsWorld2D* world;
    IColliderOwner* owner;
    Vector2 centre;
    float radius;
    bool enabled;
    std::uint32_t slot;  // this collider's record in the world, for its whole life
};

}  // namespace Qor::Platform::Physics2D
