#pragma once
#include "platform/ui/EventHandlers.h"
#include "platform/ui/SelectionState.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// A control the player can press: the base of buttons, toggles, sliders and text inputs.
//
// State, worked out from what the pointer does:
//   Disabled      not interactable: its own flag is off, a canvas group above is not
//                 interactable, or it is not active and enabled;
//   Pressed       else while the pointer that pressed it is down (also when moved off it);
//   Selected      else while it is the UI system's selected control (a press on an interactable
//                 selectable selects it; a press anywhere else deselects it);
//   Highlighted   else while the pointer is over it;
//   Normal        otherwise.
// DoStateTransition is called with the new state each time the state changes (after the event
// that changed it, or at the UI system's next frame for changes of the interactable flags), and
// once with `instant` set when the selectable is enabled. Subclasses override it to show the
// states (the base shows nothing); an override may call anything but must not destroy the
// selectable's node synchronously (Destroy is deferred, which is fine).
//
// Overrides of the pointer handlers, OnEnable and OnDisable call the base.
class Selectable : public UIComponent,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    // The own flag.
    bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value);
    // The own flag, the canvas groups above, and active and enabled.
    bool IsInteractable() const;

    // The state last given to DoStateTransition.
    SelectionState CurrentSelectionState() const noexcept { return state; }
    bool IsPointerInside() const noexcept { return pointerInside; }
    bool IsPointerDown() const noexcept { return pointerDown; }
    bool HasSelection() const noexcept { return selected; }

    // Makes this the UI system's selected control (when it is interactable and a UI system runs).
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // Told by the UI system when the selection comes to it and leaves it.
    virtual void OnSelect();
    virtual void OnDeselect();

protected:
    Selectable() = default;

    virtual void DoStateTransition(SelectionState next, bool instant);

    void OnEnable() override;
    void OnDisable() override;

    // Works the state out again and transitions when it changed.
    void UpdateSelectionState();

private:
    friend class UISystem;

    SelectionState Evaluate() const;

    bool interactable = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
    SelectionState state = SelectionState::Normal;
};

}  // namespace Qor::Platform::UI
