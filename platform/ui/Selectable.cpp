/*
 * Keeps the flags behind a control's visual state and turns their changes into transitions.
 * Pointer and selection events each write one flag and then call UpdateSelectionState, which has
 * Evaluate derive the state and calls DoStateTransition only when it differs from the last one.
 * OnEnable and OnDisable bypass that comparison and always transition, instantly. The selected
 * flag follows the UI system's OnSelect and OnDeselect calls, so Select only asks the system.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    // Gives up the selection only if the system still holds this control, so another control's
    // selection is never cleared here.
    if (!value && selected) {
        if (UISystem* system = GetUISystem(); system && system->Selected() == this)
            system->SetSelected(nullptr);
    }
    UpdateSelectionState();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the control's own node. Ancestors without a RectTransform are skipped,
    // not treated as the end, and a group that is not active and enabled does not block.
    for (const Engine::Node* node = &GetNode(); node != nullptr; node = node->Parent()) {
        const RectTransform* rect = RectTransform::Find(*node);
        if (rect == nullptr) continue;
        const CanvasGroup* group = rect->parts.group;
        if (group && group->IsActiveAndEnabled() && !group->Interactable()) return false;
    }
    return true;
}

SelectionState Selectable::Evaluate() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Order is priority: a control pressed and then left has pointerDown true and pointerInside
    // false, and stays Pressed.
    if (pointerDown) return SelectionState::Pressed;
    if (selected) return SelectionState::Selected;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateSelectionState() {
    if (!IsActiveAndEnabled()) return;
    const SelectionState next = Evaluate();
    if (next == state) return;
    // Stored before the call, so an override that triggers another update compares against the new
    // state and does not repeat this transition.
    state = next;
    DoStateTransition(next, false);
}

void Selectable::DoStateTransition(SelectionState next, bool instant) {
    static_cast<void>(next);
    static_cast<void>(instant);
}

void Selectable::Select() {
    if (!IsInteractable()) return;
    if (UISystem* system = GetUISystem()) system->SetSelected(this);
}

void Selectable::OnSelect() {
    selected = true;
    UpdateSelectionState();
}

void Selectable::OnDeselect() {
    selected = false;
    UpdateSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    UpdateSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    UpdateSelectionState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown = true;
    UpdateSelectionState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    UpdateSelectionState();
}

void Selectable::OnEnable() {
    if (UISystem* system = GetUISystem()) system->Register(*this);
    state = Evaluate();
    DoStateTransition(state, true);
}

void Selectable::OnDisable() {
    UISystem* system = GetUISystem();
    if (system) system->Unregister(*this);
    pointerInside = false;
    pointerDown = false;
    selected = false;
    state = SelectionState::Normal;
    DoStateTransition(state, true);
}

}  // namespace Qor::Platform::UI
