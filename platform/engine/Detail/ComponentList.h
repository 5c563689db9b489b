#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"

namespace Qor::Platform::Engine::Detail {

// An ordered list of components that may change while it is walked: a component removed leaves
// an empty slot (its stored slot index is cleared) and the slots are compacted once no walk runs;
// one added during a walk is appended and reached by a walk that reads Size() as it goes.
// Outside a walk (see Walk), empty slots at the end are dropped at once, so that components
// enabled and disabled again and again between two compactions do not grow the list.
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
        if (walks != 0) return;
        while (!items.empty() && items.back() == nullptr) {
            items.pop_back();
            --holes;
        }
    }
    bool Contains(const Component& component) const noexcept { return component.*Slot != None; }

    std::size_t Size() const noexcept { return items.size(); }
    Component* At(std::size_t index) const noexcept { return items[index]; }

    // One walk over the list: while one runs, the slots stay where they are.
    class Walk {
    public:
        explicit Walk(ComponentList& list) noexcept : list(list) { ++list.walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() { --list.walks; }

    private:
        ComponentList& list;
    };

    // Drops the empty slots; does nothing while a walk runs.
    void Compact() {
        if (holes == 0 || walks != 0) return;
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
    unsigned walks = 0;
};

}  // namespace Qor::Platform::Engine::Detail
