/*
 * Checks the window's input source on its own, without the game: SDL events are pushed into the
 * queue, one engine step lets the source pass them on, and the effect is read from the UI input,
 * the world services or the engine. A test has to install the source before it steps, since the
 * fixture only builds it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "apps/falvenor/WindowInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::App {
namespace {

// A hidden window on SDL's dummy video driver feeding an engine with world services and a UI
// system, as the executable wires them.
class WindowInputSourceTest : public ::testing::Test {
protected:
    // The size is fixed here because the first test expects exactly 300 by 500 back from both the
    // UI and the world.
    static Platform::Sdl::WindowOptions Hidden() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions options;
        options.width = 300;
        options.height = 500;
        options.visible = false;
        options.renderer = Platform::Sdl::RendererKind::Software;
        return options;
    }
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // One step of the engine; the manual clock is not advanced, as these tests depend on frames
    // and not on elapsed time.
    void Frame() { engine.Step(1.0f / 60.0f); }

    std::shared_ptr<Platform::Sdl::DesktopWindow> window =
        std::make_shared<Platform::Sdl::DesktopWindow>(Hidden());
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::World::WorldServices& world = Platform::World::WorldServices::Install(engine);
    Platform::UI::UISystem ui{engine, window};
    std::shared_ptr<WindowInputSource> source =
        std::make_shared<WindowInputSource>(engine, *window, ui);
};

TEST_F(WindowInputSourceTest, GivesTheUIThePointerAndTheWorldTheWindowSize) {
    engine.SetInputSource(source);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // These window coordinates must arrive unchanged as the pointer position (40, 70).
    press.button.x = 40;
    press.button.y = 70;
    Push(press);
    Frame();
    EXPECT_TRUE(ui.GetInput().PointerPressedThisFrame());
    EXPECT_EQ(ui.GetInput().PointerPosition(), (Platform::Vector2{40.0f, 70.0f}));
    EXPECT_EQ(ui.GetInput().ScreenSize(), (Platform::Vector2{300.0f, 500.0f}));
    EXPECT_EQ(world.ScreenSize(), (Platform::Camera::ScreenSize{300, 500}));
    // No release was pushed, so in the second frame the press is no longer new but the button
    // still counts as held.
    Frame();
    EXPECT_FALSE(ui.GetInput().PointerPressedThisFrame());
    EXPECT_TRUE(ui.GetInput().PointerHeld());
}

TEST_F(WindowInputSourceTest, ClosingTheWindowAsksTheEngineToQuitOnce) {
    engine.SetInputSource(source);
    Frame();
    EXPECT_FALSE(engine.IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine.IsQuitRequested());
    Frame();  // the request stays set in the input; the engine is not asked again
    EXPECT_TRUE(engine.IsQuitRequested());
}

TEST_F(WindowInputSourceTest, PassesFocusChangesToTheEngine) {
    engine.SetInputSource(source);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL window events name their window by ID, so the event carries that of the fixture's own
    // window.
    lost.window.windowID = SDL_GetWindowID(window->Window());
    Push(lost);
    Frame();
    EXPECT_FALSE(engine.HasFocus());
}

}  // namespace
}  // namespace Qor::Falvenor::App
