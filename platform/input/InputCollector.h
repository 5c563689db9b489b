#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/input/InputState.h"

namespace Qor::Platform::Input {

// Turns a window's events, as they arrive, into one InputState per frame. Call BeginFrame once a
// frame before the frame's events, then read State() for the rest of the frame.
//
// The first finger to touch drives the pointer (down, moves, up) while no mouse button is
// held; later fingers are touches only. A mouse press while a finger is down, and a finger
// while the mouse button is held, do not press the pointer twice.
class InputCollector {
public:
    explicit InputCollector(Vector2 screenSize = {}) { state.screenSize = screenSize; }

    // Clears what happened in the last frame and advances the touches: Began and Moved become
    // Stationary, Ended and Canceled are removed, a tap that ended in the frame it began now
    // reads Ended.
    void BeginFrame();

    void PointerMoved(Vector2 position);
    void PointerDown(Vector2 position);
    void PointerUp(Vector2 position);

    // Finger events; an id not on the screen is ignored by Moved/Ended/Canceled, and a Began
    // with an id already on the screen is taken as a move.
    void TouchBegan(std::int64_t id, Vector2 position);
    void TouchMoved(std::int64_t id, Vector2 position);
    void TouchEnded(std::int64_t id, Vector2 position);
    void TouchCanceled(std::int64_t id, Vector2 position);

    // `repeat` marks the operating system's auto-repeat of a held key, which presses nothing.
    void KeyDown(Key key, bool repeat = false);
    void KeyUp(Key key);
    void TextEntered(std::string_view utf8) { state.textEntered.append(utf8); }
    void Scrolled(Vector2 lines) { state.scroll += lines; }
    void Resized(Vector2 size);
    void FocusChanged(bool hasFocus);
    void QuitRequested() { state.quitRequested = true; }

    const InputState& State() const { return state; }

private:
    Touch* FindTouch(std::int64_t id);
    void LiftTouch(std::int64_t id, Vector2 position, TouchPhase phase);

    InputState state;
    bool mouseHeld = false;
    std::int64_t pointerFinger = -1;      // the finger that drives the pointer, -1 for none
    std::vector<std::int64_t> tapsEnded;  // fingers that lifted in the frame they touched
    std::vector<TouchPhase> tapPhases;
};

}  // namespace Qor::Platform::Input
