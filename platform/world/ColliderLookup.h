#pragma once
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Platform::World {

// From an overlap query's result to a component on the collider's node: the first component of
// type T (an interface included, in attach order) on the node of the CircleCollider2D that owns
// the collider. False (and `component` null) when the reference has expired (the collider was
// disabled or destroyed since the query), when the collider is not a component's, or when the
// node has no T.
//
//     world.OverlapCircle(centre, radius, hits);
//     for (ColliderRef hit : hits)
//         if (IUnitView* view; TryGetComponent(world, hit, view)) ...
template <class T>
bool TryGetComponent(const Physics2D::PhysicsWorld2D& world, Physics2D::ColliderRef ref,
                     T*& component) {
    component = Physics2D::CircleCollider2D::FindComponent<T>(world, ref);
    return component != nullptr;
}

}  // namespace Qor::Platform::World
