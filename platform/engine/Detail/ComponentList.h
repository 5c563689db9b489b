#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"

namespace Qor::Platform::Engine::Detail {

// An ordered list of components that may change while it is walked: a component removed leaves
// an empty slot (its stored slot index is cleared) and the slots are compacted once no walk runs;
// one added during a walk is appended and reached by a walk that reads Size() as it goes.
// `Slot` is the member of Component that holds the component's index in this list.
template <std::size_t Component::*Slot>
class ComponentList {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    void Add(Component& component) {
        component.*Slot = items.size();
        items.push_back(&component);
    }
    void Remove(Component& component) noexcept {
        const std::size_t slot = component.*Slot;
        if (slot == None) return;
        items[slot] = nullptr;
        component.*Slot = None;
        ++holes;
    }
    bool Contains(const Component& component) const noexcept { return component.*Slot != None; }

    std::size_t Size() const noexcept { return items.size(); }
    Component* At(std::size_t index) const noexcept { return items[index]; }

    // Drops the empty slots; only between walks.
    void Compact() {
        if (holes == 0) return;
        std::size_t kept = 0;
        for (Component* component : items) {
            if (component == nullptr) continue;
            component->*Slot = kept;
            items[kept++] = component;
        }
        items.resize(kept);
        holes = 0;
    }
    void Clear() noexcept {
        for (Component* component : items)
            if (component != nullptr) component->*Slot = None;
        items.clear();
        holes = 0;
    }

private:
    std::vector<Component*> items;
    std::size_t holes = 0;
};

}  // namespace Qor::Platform::Engine::Detail
