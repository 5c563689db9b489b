/*
 * Puts the listed components into a shared composite while this component is enabled and takes
 * them out when it is disabled. Both steps walk the same list, so an entry dropped from it in
 * between would not be taken out. CollectTickableComponents fills the list from the component's
 * own node, and ValidateInEditor checks it.
 */
#include "common/Ticks/AddComponentsToCompositeTickable.h"

#include "common/Initalizables/Type.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Node.h"

namespace Qor::Ticks {

using Platform::Engine::Component;

std::shared_ptr<ITickable> AddComponentsToCompositeTickable::AsTickable(
    Component& component) const {
    // The interface may sit at another address than the component, so the cast result is what gets
    // stored.
    auto* tickable = dynamic_cast<ITickable*>(&component);
    if (tickable == nullptr)
        throw Platform::UnableToCast(Platform::TypeNameOf(component),
                                     Platform::TypeName<ITickable>());
    // Shares the component's life token, not the component: the pointer does not own it.
    return std::shared_ptr<ITickable>(
        std::const_pointer_cast<void>(component.LifetimeGuard().lock()), tickable);
}

void AddComponentsToCompositeTickable::OnEnable() {
    if (!tickables) return;
    for (const Entry& entry : components) {
        Component* component = entry.Get();
        if (component == nullptr) continue;
        // Held in a local shared pointer, so the composite stays alive during the call; without a
        // composite the entry is skipped.
        std::shared_ptr<CompositeTickable> composite = tickables->Value();
        if (composite) composite->Add(AsTickable(*component));
    }
}

void AddComponentsToCompositeTickable::OnDisable() {
    if (!tickables) return;
    for (const Entry& entry : components) {
        Component* component = entry.Get();
        if (component == nullptr) continue;
        std::shared_ptr<CompositeTickable> composite = tickables->Value();
        // AsTickable makes a new shared pointer each time, but the address inside is the one given
        // to Add, and that is what identifies the entry.
        if (composite) composite->Remove(AsTickable(*component).get());
    }
}

void AddComponentsToCompositeTickable::CollectTickableComponents() {
    // Entries set before are replaced, not added to.
    components.clear();
    for (ITickable* tickable : GetNode().GetComponents<ITickable>())
        if (auto* component = dynamic_cast<Component*>(tickable))
            components.emplace_back(*component);
}

void AddComponentsToCompositeTickable::ValidateInEditor() const {
    for (const Entry& entry : components) {
        const Component* component = entry.Get();
        // Only reports: an entry that fails here makes AsTickable throw in OnEnable once there is
        // a composite. Empty entries pass, as they are skipped there too.
        if (component != nullptr && dynamic_cast<const ITickable*>(component) == nullptr)
            Platform::Log::Error(ShortTypeName(Platform::TypeNameOf(*component)) +
                                 " does not implement ITickable");
    }
}

}  // namespace Qor::Ticks
