#pragma once
#include "platform/engine/Component.h"

namespace Qor::Platform::UI {
class UISystem;
}

namespace Qor::Cameras {

// The input event system of a scene (the dispatcher of user-interface input) as a component:
// it stands for its engine's UI system, which delivers the pointer and the keys to the canvases.
class EventSystem final : public Platform::Engine::Component {
public:
    // The engine's UI system, or null when the engine has none.
    Platform::UI::UISystem* System() const;
};

}  // namespace Qor::Cameras
