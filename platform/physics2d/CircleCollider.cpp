/*
 * Keeps a circle's own values in step with its record in the world, which it reaches through
 * `slot`. Setters check the value, update the world if registered, and store the value last, so an
 * exception from the world leaves the collider unchanged.
 */
#include "platform/physics2d/CircleCollider.h"

#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Platform::Physics2D {

CircleCollider::CircleCollider(PhysicsWorld2D& world, Vector2 centre, float radius,
                               IColliderOwner* owner, bool enabled)
    : world(&world), owner(owner), centre(centre), radius(radius), enabled(enabled), slot(0) {
    PhysicsWorld2D::CheckCentre(centre);
    PhysicsWorld2D::CheckRadius(radius);
    slot = world.Attach(*this);
    if (!enabled) return;
    try {
        world.Register(slot);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the record is detached here;
        // `enabled` is cleared first so that IsRegistered reads false during Detach.
        this->enabled = false;
        world.Detach(*this);
        throw;
    }
}

CircleCollider::~CircleCollider() {
    if (world != nullptr) world->Detach(*this);
}

void CircleCollider::SetCentre(Vector2 value) {
    PhysicsWorld2D::CheckCentre(value);
    if (IsRegistered()) world->Reshape(slot, value, radius);
    centre = value;
}

void CircleCollider::SetRadius(float value) {
    PhysicsWorld2D::CheckRadius(value);
    if (IsRegistered()) world->Reshape(slot, centre, value);
    radius = value;
}

void CircleCollider::SetEnabled(bool value) {
    // Enabling twice must not register again: that would change the order and expire the current
    // Ref.
    if (value == enabled) return;
    if (world != nullptr) {
        if (value) {
            world->Register(slot);
        } else {
            world->Unregister(slot);
        }
    }
    enabled = value;
}

ColliderRef CircleCollider::Ref() const noexcept {
    return world != nullptr ? world->RefOf(slot) : ColliderRef{};
}

}  // namespace Qor::Platform::Physics2D
