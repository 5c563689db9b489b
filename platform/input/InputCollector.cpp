/*
 * Folds a window's pointer, touch, key, size and focus events into one InputState that builds up
 * until the next BeginFrame. One-frame flags and lists are wiped there, while pointerHeld, held
 * keys and the window's size carry over. Mouse and finger share a single pointer: mouseHeld and
 * pointerFinger record who holds it, so it goes down with the first holder and is released with
 * the last. Finger lifts go through LiftTouch, which puts off the end of a same-frame tap until
 * the next BeginFrame.
 */
#include "platform/input/InputCollector.h"

#include <algorithm>

namespace Qor::Platform::Input {

void InputCollector::BeginFrame() {
    state.pointerPressed = false;
    state.pointerReleased = false;
    state.scroll = {};
    state.keysPressed.clear();
    state.textEntered.clear();
    state.backPressed = false;
    state.screenResized = false;
    state.focusChanged = false;

    auto& touches = state.touches;
    // Lifted touches go before the phases advance, so a tap given Ended in the loop below stays
    // listed for this frame. Finger 7 touching and lifting in frame 1 reads Began there, Ended in
    // frame 2, and is erased at the start of frame 3.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended ||
                                            t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (Touch& touch : touches) {
        const auto tap = std::find(tapsEnded.begin(), tapsEnded.end(), touch.id);
        if (tap != tapsEnded.end()) {
            // The two tap lists are parallel: the index of the id in one picks its phase in the
            // other.
            touch.phase = tapPhases[static_cast<std::size_t>(tap - tapsEnded.begin())];
        } else {
            touch.phase = TouchPhase::Stationary;
        }
    }
    tapsEnded.clear();
    tapPhases.clear();
}

void InputCollector::PointerMoved(Vector2 position) { state.pointerPosition = position; }

void InputCollector::PointerDown(Vector2 position) {
    state.pointerPosition = position;
    mouseHeld = true;
    if (!state.pointerHeld) {
        state.pointerHeld = true;
        state.pointerPressed = true;
    }
}

void InputCollector::PointerUp(Vector2 position) {
    if (!mouseHeld) return;
    mouseHeld = false;
    state.pointerPosition = position;
    // A finger still driving the pointer keeps it held; its own lift then releases it in
    // LiftTouch.
    if (pointerFinger < 0 && state.pointerHeld) {
        state.pointerHeld = false;
        state.pointerReleased = true;
    }
}

// Skips entries already marked Ended or Canceled, so an id used again while its old entry is still
// listed gets a new touch. The result points into state.touches and is good only until that vector
// changes.
Touch* InputCollector::FindTouch(std::int64_t id) {
    for (Touch& touch : state.touches)
        if (touch.id == id && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled)
            return &touch;
    return nullptr;
}

void InputCollector::TouchBegan(std::int64_t id, Vector2 position) {
    if (FindTouch(id)) {
        TouchMoved(id, position);
        return;
    }
    state.touches.push_back({id, position, TouchPhase::Began});
    if (pointerFinger < 0 && !mouseHeld) {
        pointerFinger = id;
        state.pointerPosition = position;
        if (!state.pointerHeld) {
            state.pointerHeld = true;
            state.pointerPressed = true;
        }
    }
}

void InputCollector::TouchMoved(std::int64_t id, Vector2 position) {
    Touch* touch = FindTouch(id);
    if (!touch) return;
    touch->position = position;
    // Began outlasts a move in the same frame, so readers still see the touch start.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    if (id == pointerFinger) state.pointerPosition = position;
}

void InputCollector::LiftTouch(std::int64_t id, Vector2 position, TouchPhase phase) {
    Touch* touch = FindTouch(id);
    if (!touch) return;
    touch->position = position;
    if (touch->phase == TouchPhase::Began) {
        // Seen as Began this frame, as lifted the next.
        tapsEnded.push_back(id);
        tapPhases.push_back(phase);
    } else {
        touch->phase = phase;
    }
    if (id == pointerFinger) {
        pointerFinger = -1;
        state.pointerPosition = position;
        if (!mouseHeld && state.pointerHeld) {
            state.pointerHeld = false;
            state.pointerReleased = true;
        }
    }
}

void InputCollector::TouchEnded(std::int64_t id, Vector2 position) {
    LiftTouch(id, position, TouchPhase::Ended);
}

void InputCollector::TouchCanceled(std::int64_t id, Vector2 position) {
    LiftTouch(id, position, TouchPhase::Canceled);
}

void InputCollector::KeyDown(Key key, bool repeat) {
    // The held check also drops a second down without an up, which keeps keysHeld free of
    // duplicates.
    if (repeat || state.KeyHeld(key)) return;
    state.keysHeld.push_back(key);
    state.keysPressed.push_back(key);
    if (key == Key::Escape) state.backPressed = true;
}

void InputCollector::KeyUp(Key key) {
    auto& held = state.keysHeld;
    held.erase(std::remove(held.begin(), held.end(), key), held.end());
}

void InputCollector::Resized(Vector2 size) {
    if (size == state.screenSize) return;
    state.screenSize = size;
    state.screenResized = true;
}

void InputCollector::FocusChanged(bool hasFocus) {
    if (hasFocus == state.hasFocus) return;
    state.hasFocus = hasFocus;
    state.focusChanged = true;
    if (!hasFocus) state.keysHeld.clear();  // key-ups are not delivered to an unfocused window
}

}  // namespace Qor::Platform::Input
