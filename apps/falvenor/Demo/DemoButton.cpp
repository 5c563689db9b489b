/*
 * Tints a button's image by selection state: each transition runs the base button's own handling
 * first, then sets the colour that ButtonColors picks.
 */
#include "apps/falvenor/Demo/DemoButton.h"

#include "platform/ui/Image.h"

namespace Qor::Falvenor::App::Demo {

using Platform::UI::SelectionState;

const Platform::Color& ButtonColors::For(SelectionState state) const noexcept {
    switch (state) {
        case SelectionState::Highlighted:
            return highlighted;
        case SelectionState::Pressed:
            return pressed;
        case SelectionState::Selected:
            return selected;
        case SelectionState::Disabled:
            return disabled;
        // Normal leaves the switch and shares the final return, which also covers values outside
        // the enumeration.
        case SelectionState::Normal:
            break;
    }
    return normal;
}

void DemoButton::DoStateTransition(SelectionState next, bool instant) {
    Button::DoStateTransition(next, instant);
    if (auto* image = GetComponent<Platform::UI::Image>()) image->SetColor(colors.For(next));
}

}  // namespace Qor::Falvenor::App::Demo
