#pragma once
#include "platform/ui/PointerEventData.h"

namespace Qor::Platform::UI {

// The pointer events a component receives by implementing the matching interface. The UI system
// delivers each event to the first active and enabled component implementing it on the node that
// caught the pointer or on its nearest ancestor that has one (see UISystem for the gestures).
// Every handler interface derives from IEventHandler, which marks a node as handling the pointer.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;

protected:
    IEventHandler() = default;
};

class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Told at the press, before any drag, by the drag handler the press found.
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler : public virtual IEventHandler {
public:
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace Qor::Platform::UI
