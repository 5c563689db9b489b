#pragma once
#include <functional>

namespace Qor::Platform::Engine {
class Engine;
}

namespace Qor::SceneManagement {

// Whether the back key went down in the current frame. The page and pop-up controllers read it
// once a frame; without a reader of their own they read the UI system's input of their engine.
using BackKeyReader = std::function<bool()>;

// The back key as the UI system of `engine` read it this frame; never pressed without an engine
// or without a UI system.
bool IsBackKeyPressedThisFrame(const Platform::Engine::Engine* engine);

}  // namespace Qor::SceneManagement
