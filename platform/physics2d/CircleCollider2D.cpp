/*
 * Ties a circle in the physics world to a node's transform. Enabling computes the world circle,
 * lists the component with the system and then enables the collider; disabling goes through the
 * collider first, then the list. The setters store the local shape and touch the world circle only
 * while registered, since enabling recomputes it anyway.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/physics2d/Physics2DSystem.h"

namespace Qor::Platform::Physics2D {

namespace {

void CheckRadius(float value) {
    // Negating the comparison also rejects NaN, for which `value < 0` would be false.
    if (!(value >= 0.0f) || std::isinf(value))
        throw ArgumentOutOfRangeException(
            "radius", "The radius must be a finite number that is not negative");
}

void CheckOffset(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentException("The offset must have finite coordinates", "offset");
}

}  // namespace

CircleCollider2D::CircleCollider2D(Physics2DSystem& system, float radius, Vector2 offset)
    : system(&system),
      collider(system.World(), {}, radius, this, false),
      radius(radius),
      offset(offset) {
    CheckOffset(offset);
}

CircleCollider2D::~CircleCollider2D() {
    // Does nothing if OnDisable already took the component off the list.
    if (system != nullptr) system->Remove(*this);
}

void CircleCollider2D::SetRadius(float value) {
    CheckRadius(value);
    radius = value;
    if (collider.IsRegistered()) SyncTransform();
}

void CircleCollider2D::SetOffset(Vector2 value) {
    CheckOffset(value);
    offset = value;
    if (collider.IsRegistered()) SyncTransform();
}

void CircleCollider2D::SyncTransform() {
    const Engine::Node& node = GetNode();
    const Vector3 centre = node.TransformPoint({offset.x, offset.y, 0.0f});
    const Vector3 scale = node.LossyScale();
    // With radius 0.5 and scale (-3, 2) this gives 0.5 * 3 = 1.5.
    const float worldRadius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Finite inputs can still overflow here; testing before both setters keeps centre and radius a
    // matching pair.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(worldRadius)) return;
    collider.SetCentre({centre.x, centre.y});
    collider.SetRadius(worldRadius);
}

void CircleCollider2D::OnEnable() {
    if (system == nullptr) return;
    SyncTransform();
    system->Add(*this);
    collider.SetEnabled(true);
}

void CircleCollider2D::OnDisable() {
    collider.SetEnabled(false);
    if (system != nullptr) system->Remove(*this);
}

}  // namespace Qor::Platform::Physics2D
