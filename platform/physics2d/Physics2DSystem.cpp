/*
 * Keeps a list of enabled collider components and refreshes their circles from a hook on one frame
 * phase. Components join on enabling and leave on disabling or destruction. Each stores its own
 * list index, so removal needs no search, and a repeated Add or Remove has no effect.
 */
#include "platform/physics2d/Physics2DSystem.h"

#include "platform/engine/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"

namespace Qor::Platform::Physics2D {

Physics2DSystem::Physics2DSystem(Engine::Engine& engine, float cellSize,
                                 Tasks::FramePhase syncPhase, int hookOrder)
    : world(cellSize) {
    hook = engine.AddPhaseHook(
        syncPhase, [this](const Rx::FrameTick&) { SyncTransforms(); }, hookOrder);
}

Physics2DSystem::~Physics2DSystem() {
    hook.Dispose();
    for (CircleCollider2D* component : components) {
        component->system = nullptr;
        component->listed = CircleCollider2D::NotListed;
    }
}

void Physics2DSystem::SyncTransforms() {
    // A synchronisation moves circles only; it never enables or disables components, so the list
    // stays as it is during the walk.
    for (CircleCollider2D* component : components) component->SyncTransform();
}

void Physics2DSystem::Add(CircleCollider2D& component) {
    if (component.listed != CircleCollider2D::NotListed) return;
    components.push_back(&component);
    component.listed = components.size() - 1;
}

void Physics2DSystem::Remove(CircleCollider2D& component) noexcept {
    const std::size_t index = component.listed;
    if (index == CircleCollider2D::NotListed) return;
    // The last component fills the gap: removing A from [A, B, C] leaves [C, B], with C's index
    // now 0.
    components[index] = components.back();
    components[index]->listed = index;
    components.pop_back();
    // Reset last, because a component at the end of the list has just had its own index rewritten
    // above.
    component.listed = CircleCollider2D::NotListed;
}

}  // namespace Qor::Platform::Physics2D
