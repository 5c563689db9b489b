#pragma once

namespace Qor::Platform::Physics2D {

// What a collider belongs to, so that a query result can be mapped back to the object it stands
// for (the engine's collider component implements it and knows its node). The physics world
// never calls it and never owns it; it only hands it back (CircleCollider::Owner, OwnerAs).
class IColliderOwner {
public:
    virtual ~IColliderOwner() = default;

protected:
    IColliderOwner() = default;
    IColliderOwner(const IColliderOwner&) = default;
    IColliderOwner& operator=(const IColliderOwner&) = default;
};

}  // namespace Qor::Platform::Physics2D
