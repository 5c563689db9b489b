#pragma once
#include <functional>
#include <memory>

#include "project/DebugMenu/DebugMenu.h"

namespace Qor::Platform::Sdl {
class DeveloperOverlay;
}

namespace Qor::Falvenor::DebugControls {

// Draws the menu into the current ImGui window: the time section (the now texts, the hours and
// scale fields with their apply buttons), the inventory section (the amount field, an add and a
// remove button per item id) and the system section (the offline switch, the log level, the
// resets, close and quit). An action's failure is shown under the sections.
void DrawDebugMenu(DebugMenu& menu);

// Adds the panel "Debug menu" to the developer overlay. `current` gives the installed menu (none:
// the panel says so); while "s_DebugMenu" is not loaded the panel offers to open it.
void AddDebugMenuPanel(Platform::Sdl::DeveloperOverlay& overlay,
                       std::function<std::shared_ptr<DebugMenu>()> current);

}  // namespace Qor::Falvenor::DebugControls
