/*
 * Holds a component's side of its lifecycle: access to its node, its enabled flag and the
 * cancellation sources behind its tokens. Changes of activity and destruction are handed to the
 * engine reached through the node. Both sources are created on first request, so a component that
 * hands out no token has none.
 */
#include "platform/engine/Component.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

Component::~Component() = default;

Node& Component::GetNode() const {
    if (node == nullptr)
        throw InvalidOperationException("The component is not attached to a node yet.");
    return *node;
}

Engine& Component::GetEngine() const { return GetNode().GetEngine(); }

void Component::VisitNodeComponents(void* context, bool (*visit)(void*, Component&)) const {
    const Node& owner = GetNode();
    for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
        Component& component = owner.ComponentAt(i);
        if (component.IsAlive() && visit(context, component)) return;
    }
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without a node only the flag is stored, as there is no engine to reach yet.
    if (node != nullptr) node->GetEngine().Reconcile(*this);
}

void Component::Destroy() {
    if (destroyQueued || destroyed || node == nullptr) return;
    node->GetEngine().QueueDestroy(*this);
}

Tasks::CancellationToken Component::DisableToken() {
    // Outside an enable period no source is created, so no stale one is left for the next period.
    if (!enabledCalled) return Tasks::CancellationToken::Canceled();
    if (!enableSource) enableSource.emplace();
    return enableSource->Token();
}

Tasks::CancellationToken Component::DestroyToken() {
    if (destroyed) return Tasks::CancellationToken::Canceled();
    if (!destroySource) destroySource.emplace();
    return destroySource->Token();
}

Tasks::CancellationToken Component::RoutineToken() {
    if (!enabledCalled)
        throw InvalidOperationException(
            Format("Cannot start a routine on {0} of node \"{1}\": it is not active and enabled.",
                   TypeNameOf(*this), node != nullptr ? node->Name() : std::string()));
    return DisableToken();
}

void Component::StopAllRoutines() {
    if (!enableSource) return;
    // The member is emptied before Cancel, so a token requested while Cancel runs comes from a new
    // source and not the one being canceled.
    Tasks::CancellationSource stopped = *enableSource;
    enableSource.reset();
    stopped.Cancel();
}

}  // namespace Qor::Platform::Engine
