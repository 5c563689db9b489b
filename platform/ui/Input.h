#pragma once
#include <string>

#include "platform/core/Vector2.h"
#include "platform/input/InputState.h"

namespace Qor::Platform::UI {

// The frame's input as the game reads it: the state a platform input source collected for this
// frame (set once per frame by the platform's input source, which the engine pumps before the
// UI system's input step at the frame's EarlyUpdate) and what the UI system made of it. Positions
// are screen pixels, origin top-left, y down.
class Input {
public:
    const Platform::Input::InputState& State() const noexcept { return state; }
    void SetState(Platform::Input::InputState value);

    bool PointerPressedThisFrame() const noexcept { return state.pointerPressed; }
    bool PointerReleasedThisFrame() const noexcept { return state.pointerReleased; }
    bool PointerHeld() const noexcept { return state.pointerHeld; }
    Vector2 PointerPosition() const noexcept { return state.pointerPosition; }
    int TouchCount() const { return state.TouchCount(); }
    // A first touch is on the screen and began this frame.
    bool FirstTouchBegan() const { return state.FirstTouchBegan(); }
    // The back key (Escape on the desktop) went down this frame.
    bool BackKeyPressed() const noexcept { return state.backPressed; }
    // The state's screen size, or the default one while the state has none (headless runs).
    Vector2 ScreenSize() const noexcept;
    const std::string& TextEntered() const noexcept { return state.textEntered; }

    // Whether a UI element caught the pointer in the UI system's latest input step (the game's
    // taps on the world ignore presses that the UI took).
    bool IsPointerOverUI() const noexcept { return pointerOverUI; }

    Vector2 DefaultScreenSize() const noexcept { return defaultScreenSize; }
    void SetDefaultScreenSize(Vector2 value) noexcept { defaultScreenSize = value; }

private:
    friend class UISystem;

    Platform::Input::InputState state;
    Vector2 defaultScreenSize{540.0f, 960.0f};
    bool pointerOverUI = false;
};

}  // namespace Qor::Platform::UI
