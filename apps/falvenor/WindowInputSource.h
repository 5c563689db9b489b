#pragma once
#include "platform/engine/Forward.h"
#include "platform/engine/IInputSource.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/ui/UISystem.h"

namespace Qor::Falvenor::App {

// The engine's input from the desktop window: each frame's pump takes the window's events
// (DesktopWindow::PumpEvents) and hands the resulting state to the UI system's input, so every
// component reads the same input for the whole frame. Beside that it carries the window's
// news to the engine: a new window size goes to the world's cameras (WorldServices, when
// installed) before anything draws, a focus change to Engine::SetFocus, and a request to close
// the window to Engine::Quit (once).
//
// The window, the UI system and the engine must outlive the source (it is the engine's input
// source, so the engine goes first only when it drops the source with itself).
class WindowInputSource final : public Platform::Engine::IInputSource {
public:
    WindowInputSource(Platform::Engine::Engine& engine, Platform::Sdl::DesktopWindow& window,
                      Platform::UI::UISystem& ui)
        : engine(engine), window(window), ui(ui) {}

    void Pump() override;

private:
    Platform::Engine::Engine& engine;
    Platform::Sdl::DesktopWindow& window;
    Platform::UI::UISystem& ui;
    Platform::Vector2 worldScreen{};  // the size last given to the world's cameras
};

}  // namespace Qor::Falvenor::App
