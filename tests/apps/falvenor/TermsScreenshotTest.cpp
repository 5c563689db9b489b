/*
 * Takes a new player's path through the first start, on a hidden window with software rendering,
 * and saves a picture of each stop. The manual clock and the engine are stepped together until the
 * consent pop-up appears; clicking its button leads to the terms screen, where the start-up waits.
 * Only the presence of the two screens and the unfinished start are checked, not the pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/falvenor/GameLaunch.h"
#include "platform/core/Culture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

// The window's first start drawn by the software renderer on the dummy video driver: the consent
// pop-up over the loading screen, then the terms screen. The frames are saved for looking at as
// qor-consent-popup.png and qor-terms-screen.png in the temporary folder (there is no golden).
TEST(TermsScreenshot, TheConsentPopUpThenTheTermsScreen) {
    // Both variables must be in place before the window is created, since SDL chooses its drivers
    // on initialising.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    auto clock = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine(clock);
    auto& world = Platform::World::WorldServices::Install(engine);
    Platform::UI::UISystem ui(engine, window);
    world.DrawEachFrameInto([&ui] { return &ui.FrameDrawList(); });
    Platform::Services::Testing::TempFolder data;
    const auto folder =
        Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path());
    const auto dir = std::filesystem::temp_directory_path();
    {
        // RunWithoutPlayer is not called, so the questions to the player stay open and can be
        // drawn. The block ends the launch before the engine and window go.
        GameLaunch launch(engine, folder, QOR_CONFIG_DIR, 5);
        const auto step = [&] {
            clock->Advance(1.0 / 60.0);
            engine.Step(1.0f / 60.0f);
        };
        Platform::Engine::Node* popUp = nullptr;
        // Steps up to 600 frames, 10 s, and stops once the pop-up is there. It is looked for among
        // the persistent scene's roots by node name, since it is not a scene of its own.
        for (int i = 0; i < 600 && popUp == nullptr; ++i) {
            step();
            for (Platform::Engine::Node* root : engine.PersistentScene().RootNodes())
                if (root->Name() == "Consent Pop-Up") popUp = root;
        }
        ASSERT_NE(popUp, nullptr);
        // Half a second more before the picture, so that it does not show the pop-up's very first
        // frame.
        for (int i = 0; i < 30; ++i) step();
        Platform::Sdl::SavePng(window->RenderToImage(ui.FrameDrawList()),
                               (dir / "qor-consent-popup.png").string());
        popUp->FindChild("Consent Panel")
            ->FindChild("Allow")
            ->GetComponent<Platform::UI::Button>()
            ->InvokeClick();
        // The click only sets things going; the terms scene gets 90 frames, 1.5 s, to load.
        for (int i = 0; i < 90; ++i) step();
        const Platform::Engine::Scene terms = engine.GetScene("s_AcceptTerms");
        ASSERT_TRUE(terms.IsLoaded());
        // The start-up must not finish behind the terms screen while they are not yet accepted.
        EXPECT_FALSE(launch.IsStarted());
        Platform::Sdl::SavePng(window->RenderToImage(ui.FrameDrawList()),
                               (dir / "qor-terms-screen.png").string());
    }
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}

}  // namespace
}  // namespace Qor::Falvenor::App
