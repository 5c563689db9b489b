#pragma once
#include <string_view>

namespace Qor::Platform::UI {

// The visual states of a selectable, with their numeric values.
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// "Normal", "Highlighted", "Pressed", "Selected", "Disabled"; "" for other values.
std::string_view SelectionStateName(SelectionState state);

}  // namespace Qor::Platform::UI
