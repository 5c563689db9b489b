/*
 * Adds a per-frame repeat timer to the button, started by a press and cleared through Release on
 * pointer up or disable.
 */
#include "common/Selectables/HoldableCustomButton.h"

#include "platform/engine/Engine.h"

namespace Qor::Selectables::Presentation {

void HoldableCustomButton::OnPointerDown(Platform::UI::PointerEventData& data) {
    CustomButton::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) isHeld.Set(true);
}

void HoldableCustomButton::OnPointerUp(Platform::UI::PointerEventData& data) {
    CustomButton::OnPointerUp(data);
    Release();
}

void HoldableCustomButton::Release() {
    isHeld.Set(false);
    timer = 0.0f;
    holdClickCount = 0;
}

void HoldableCustomButton::OnUpdate() {
    CustomButton::OnUpdate();
    if (!isHeld.Value()) return;
    timer += GetEngine().GetClock().DeltaTime();
    // Both sides are cast because an integer quotient such as 3 / 10 would be 0, not 0.3.
    const float argument =
        static_cast<float>(holdClickCount) / static_cast<float>(heldAmountMaxCurve);
    if (timer >= holdTimeCurve.Evaluate(argument)) {
        InvokeClick();
        // Time beyond the threshold is dropped: a 0.5 second frame against 0.2 gives one click,
        // not two.
        timer = 0.0f;
        ++holdClickCount;
    }
}

void HoldableCustomButton::OnDisable() {
    CustomButton::OnDisable();
    Release();
}

}  // namespace Qor::Selectables::Presentation
