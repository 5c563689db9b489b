#include "platform/ui/Button.h"

#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

Button::~Button() = default;

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // The engine outlives what a click handler may destroy (this button included).
    const Engine::Engine& engine = GetEngine();
    InvokeClick();
    if (UISystem* system = UISystem::For(engine)) system->buttonClicks.OnNext(Rx::Unit{});
}

}  // namespace Qor::Platform::UI
