/*
 * Keeps raw pointers to the member toggles and turns off either all of them or all but the one
 * just turned on. A toggle's isOn is written before its graphic and observers are updated, so both
 * see the new state.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace Qor::Platform::UI {

ToggleGroup::~ToggleGroup() {
    for (Toggle* toggle : toggles) toggle->group = {};
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    const std::vector<Toggle*> members = toggles;
    for (Toggle* toggle : members) {
        if (!toggle->isOn) continue;
        toggle->isOn = false;
        toggle->ShowGraphic();
        toggle->valueChanged.OnNext(false);
    }
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end())
        toggles.push_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    toggles.erase(std::remove(toggles.begin(), toggles.end(), &toggle), toggles.end());
}

void ToggleGroup::TurnedOn(Toggle& on) {
    // Walks a copy because an observer of valueChanged may add or remove members, which would
    // invalidate iterators into toggles.
    const std::vector<Toggle*> members = toggles;
    for (Toggle* toggle : members) {
        if (toggle == &on || !toggle->isOn) continue;
        toggle->isOn = false;
        toggle->ShowGraphic();
        toggle->valueChanged.OnNext(false);
    }
}

}  // namespace Qor::Platform::UI
