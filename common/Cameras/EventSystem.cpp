/*
 * Looks the UI system up anew on each call and keeps no pointer to it.
 */
#include "common/Cameras/EventSystem.h"

#include "platform/ui/UISystem.h"

namespace Qor::Cameras {

Platform::UI::UISystem* EventSystem::System() const {
    return Platform::UI::UISystem::For(GetEngine());
}

}  // namespace Qor::Cameras
