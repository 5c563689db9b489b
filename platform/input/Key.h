#pragma once

namespace Qor::Platform::Input {

// The keys the game and its tools read. Escape is the back key (the phone's back button arrives
// as Escape on the desktop).
enum class Key {
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

}  // namespace Qor::Platform::Input
