#pragma once
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/ui/Selectable.h"

namespace Qor::Platform::UI {

// A selectable that clicks: a press and a release over it (without a drag taking the gesture
// away in between) raise OnClick once, while the button is interactable. A click on a button that
// is not interactable raises nothing. A click also raises the UI system's ButtonClicks.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    ~Button() override;

    // Delivered synchronously at the click, in subscription order.
    Rx::Observable<Rx::Unit> OnClick() { return clicked; }
    // Raises OnClick now, whatever the state (a hold-to-repeat button, a test).
    void InvokeClick() { clicked.OnNext(Rx::Unit{}); }

    void OnPointerClick(PointerEventData& data) override;

private:
    Rx::Subject<Rx::Unit> clicked;
};

}  // namespace Qor::Platform::UI
