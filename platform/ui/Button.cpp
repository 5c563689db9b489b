#include "platform/ui/Button.h"

namespace Qor::Platform::UI {

Button::~Button() = default;

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) InvokeClick();
}

}  // namespace Qor::Platform::UI
