#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/Key.h"

namespace Qor::Platform::Input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t id = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;

    friend constexpr bool operator==(const Touch&, const Touch&) = default;
};

// What the player did, as one frame sees it. Positions are in window units with the origin at
// the top-left corner and y growing downwards (the draw list's units). The pointer is the mouse
// with its left button, or the first finger while touch is in use. "This frame" flags cover
// everything that happened since the previous frame: a press and a release between two frames
// give both `pointerPressed` and `pointerReleased`, and `pointerHeld` false.
//
// Touches are the fingers on the screen in the order they touched. A finger that lifted is still
// listed in the frame it lifted (phase Ended or Canceled) and gone in the next, so TouchCount
// counts it once more; a tap that begins and ends between two frames is listed as Began in one
// frame and Ended in the next, so a reader of phases never misses it.
struct InputState {
    Vector2 pointerPosition;
    bool pointerHeld = false;
    bool pointerPressed = false;
    bool pointerReleased = false;

    std::vector<Touch> touches;

    // Wheel or two-finger scroll this frame, in lines: positive y scrolls away from the user
    // (content moves down), positive x to the right.
    Vector2 scroll;

    std::vector<Key> keysPressed;  // went down this frame (key repeats not included)
    std::vector<Key> keysHeld;     // down at the end of the frame
    std::string textEntered;       // UTF-8 typed this frame, for text inputs

    bool backPressed = false;  // Escape went down this frame
    Vector2 screenSize;        // the window's size in window units
    bool screenResized = false;
    bool hasFocus = true;
    bool focusChanged = false;
    bool quitRequested = false;  // the window was asked to close (stays set)

    int TouchCount() const { return static_cast<int>(touches.size()); }
    bool FirstTouchBegan() const {
        return !touches.empty() && touches.front().phase == TouchPhase::Began;
    }
    bool KeyPressed(Key key) const {
        return std::find(keysPressed.begin(), keysPressed.end(), key) != keysPressed.end();
    }
    bool KeyHeld(Key key) const {
        return std::find(keysHeld.begin(), keysHeld.end(), key) != keysHeld.end();
    }
};

}  // namespace Qor::Platform::Input
