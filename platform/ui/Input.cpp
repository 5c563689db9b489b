/*
 * Takes each frame's state by move, and uses the default screen size unless both reported
 * dimensions are positive.
 */
#include "platform/ui/Input.h"

#include <utility>

namespace Qor::Platform::UI {

void Input::SetState(Platform::Input::InputState value) { state = std::move(value); }

Vector2 Input::ScreenSize() const noexcept {
    if (state.screenSize.x > 0.0f && state.screenSize.y > 0.0f) return state.screenSize;
    return defaultScreenSize;
}

}  // namespace Qor::Platform::UI
