#pragma once
#include <functional>

namespace Qor::SceneManagement {

// Whether the back key went down in the current frame. The page and pop-up controllers read it
// once a frame; without a reader of their own they read the UI system's input of the current
// engine (never pressed when there is none).
using BackKeyReader = std::function<bool()>;

bool IsBackKeyPressedThisFrame();

}  // namespace Qor::SceneManagement
