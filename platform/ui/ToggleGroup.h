#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace Qor::Platform::UI {

class Toggle;

// Toggles of which at most one is on: turning one on turns the others off. Without
// AllowSwitchOff, the toggle that is on cannot be turned off by a click.
class ToggleGroup final : public Engine::Component {
public:
    ~ToggleGroup() override;

    bool AllowSwitchOff() const noexcept { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) noexcept { allowSwitchOff = value; }

    // The member toggles, in joining order.
    const std::vector<Toggle*>& Toggles() const noexcept { return toggles; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

    bool allowSwitchOff = false;
    std::vector<Toggle*> toggles;
};

}  // namespace Qor::Platform::UI
