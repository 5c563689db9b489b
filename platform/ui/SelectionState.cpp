/*
 * Maps each selection state to its fixed name, as a view of a string literal that stays valid for
 * the whole run.
 */
#include "platform/ui/SelectionState.h"

namespace Qor::Platform::UI {

std::string_view SelectionStateName(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return "Normal";
        case SelectionState::Highlighted:
            return "Highlighted";
        case SelectionState::Pressed:
            return "Pressed";
        case SelectionState::Selected:
            return "Selected";
        case SelectionState::Disabled:
            return "Disabled";
    }
    // Reached only by values outside the five enumerators.
    return "";
}

}  // namespace Qor::Platform::UI
