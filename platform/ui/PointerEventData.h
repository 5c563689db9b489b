#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::Engine {
class Node;
}

namespace Qor::Platform::UI {

// What a pointer event tells its handler. Positions are screen pixels (origin top-left, y down).
// The nodes are those of the current gesture and may be null; they are valid for the call only.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    // The pointer's movement since the previous frame.
    Vector2 delta;
    // Wheel scrolling this frame, in lines (positive y away from the user).
    Vector2 scrollDelta;
    // The node whose graphic caught the pointer this frame.
    Engine::Node* hovered = nullptr;
    // The node that caught the press of the current gesture.
    Engine::Node* pressed = nullptr;
    bool dragging = false;
    // Whether a drag begins only once the pointer has moved the drag threshold; a handler of
    // IInitializePotentialDragHandler may clear it to drag at once.
    bool useDragThreshold = true;
    // A release over the pressed handler clicks while this holds; a drag clears it.
    bool eligibleForClick = false;
};

}  // namespace Qor::Platform::UI
