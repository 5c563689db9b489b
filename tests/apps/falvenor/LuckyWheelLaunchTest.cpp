/*
 * Drives the drawn game from its start-up to a finished lucky wheel spin, with a hidden window and
 * software rendering. Time moves only when the test steps a frame, which advances the manual clock
 * and the engine together; the calendar date is pinned separately. After each click some frames
 * are stepped so that scenes can load or unload before they are looked at. The path goes from the
 * game page to the wheel, on to the rewards, and back to the wheel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "common/Inventory/IInventory.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTimeOffset.h"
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
#include "project/Presentation/LuckyWheel/LuckyWheelPresenters.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

// Walks down from the scene's first root node by child name; the path leaves out the root itself,
// as in {"Panel", "Face", "Spin"}. Returns null when the scene is not loaded, has no roots or
// lacks a name on the way, and a null then stays null through the remaining names.
Platform::Engine::Node* Find(const Platform::Engine::Engine& engine, const char* scene,
                             const std::vector<std::string>& path) {
    const Platform::Engine::Scene found = engine.GetScene(scene);
    if (!found.IsLoaded() || found.RootNodes().empty()) return nullptr;
    Platform::Engine::Node* at = found.RootNodes().front();
    for (const std::string& name : path) at = at != nullptr ? at->FindChild(name) : nullptr;
    return at;
}

// The window with every feature while the lucky wheel's event runs: the game page's "Lucky
// Wheel" button opens the game's own wheel pop-up over the wheel the start-up made, whose free
// spin ends in the rewards pop-up; the cloud-save notice is the game's own scene too. The frame
// with the rewards over the wheel is saved as qor-lucky-wheel-launch.png in the temporary folder.
TEST(LuckyWheelLaunch, TheGamePageButtonOpensTheDrawnWheelWhoseSpinEndsInTheRewards) {
    // SDL picks its drivers when it initialises, so both variables must be set before the window
    // is created. The dummy drivers need neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    // Without vsync, drawing does not wait for a display's refresh.
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    auto clock = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine(clock);
    auto& world = Platform::World::WorldServices::Install(engine);
    Platform::UI::UISystem ui(engine, window);
    // The draw list is asked for through a callback for each frame, not handed over once.
    world.DrawEachFrameInto([&ui] { return &ui.FrameDrawList(); });
    Platform::Services::Testing::TempFolder data;
    const auto folder =
        Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path());
    {
        // The inner block ends the launch while the engine, window and UI it works with still
        // exist, and before the culture is reset below.
        GameLaunch launch(engine, folder, QOR_CONFIG_DIR, 5, GameLaunch::Screens::Drawn, true);
        launch.RunWithoutPlayer();
        // Inside a window of the wheel's schedule.
        const Platform::DateTimeOffset now(2026, 12, 29, 10, 0, 0, Platform::TimeSpan::Zero);
        // Set before the first step, so the start-up already sees this date. It is a constant:
        // stepping frames moves the manual clock but never this time, so the event cannot run out
        // during the test.
        launch.UseClock([now] { return now; });
        // Both calls are needed for one frame: the clock feeds whatever waits on real time, the
        // engine gets the same sixtieth of a second as its frame time.
        const auto step = [&] {
            clock->Advance(1.0 / 60.0);
            engine.Step(1.0f / 60.0f);
        };
        // Allows up to 600 frames, 10 s of stepped time, but stops as soon as the game has
        // started. The 90 frames after it give the game page another 1.5 s.
        for (int i = 0; i < 600 && !launch.IsStarted(); ++i) step();
        ASSERT_TRUE(launch.IsStarted()) << launch.StartFailure();
        for (int i = 0; i < 90; ++i) step();

        Platform::Engine::Node* button =
            Find(engine, "s_GamePage", {"Column", "Features", "Lucky Wheel"});
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->ActiveSelf());
        button->GetComponent<Platform::UI::Button>()->InvokeClick();
        for (int i = 0; i < 60; ++i) step();
        const auto wheel =
            launch.Container()->Get<LiveOpsEvents::LuckyWheel::ILuckyWheelController>(
                "lucky-wheel");
        // The presentation must show the very controller the container holds; a second instance
        // would have its own spins.
        EXPECT_EQ(launch.Presentation()->luckyWheel->Value(), wheel);
        ASSERT_TRUE(engine.GetScene("s_LuckyWheelPopUp").IsLoaded());
        Platform::Engine::Node* root = engine.GetScene("s_LuckyWheelPopUp").RootNodes().front();
        EXPECT_EQ(root->Name(), "Lucky Wheel Pop-Up");  // the game's own, not a stand-in
        auto* popUp = root->GetComponent<LuckyWheel::Presentation::LuckyWheelPopUpPresenter>();
        ASSERT_NE(popUp, nullptr);

        Find(engine, "s_LuckyWheelPopUp", {"Panel", "Face", "Spin"})
            ->GetComponent<Platform::UI::Button>()
            ->InvokeClick();
        EXPECT_TRUE(popUp->IsSpinning());
        EXPECT_EQ(wheel->FreeSpinCount().Value(), 1);
        // The spin has at most 360 frames, 6 s, to end. The check after the loop tells a finished
        // spin from one that used up the limit.
        for (int i = 0; i < 6 * 60 && popUp->IsSpinning(); ++i) step();
        EXPECT_FALSE(popUp->IsSpinning());
        // One more second for the rewards scene to load after the wheel has stopped.
        for (int i = 0; i < 60; ++i) step();
        EXPECT_TRUE(engine.GetScene("s_RewardsPopUp").IsLoaded());
        Platform::Sdl::SavePng(
            window->RenderToImage(ui.FrameDrawList()),
            (std::filesystem::temp_directory_path() / "qor-lucky-wheel-launch.png").string());

        // Collecting grants the rolled coins and brings the wheel back for the next spin.
        const auto inventory = launch.Container()->Get<Items::IInventory>();
        // A copy taken before the click, so the later comparison is against the amount before
        // collecting.
        const BigDouble coins = inventory->GetItemAmount("soft-currency").Value();
        Platform::Engine::Node* collect =
            Find(engine, "s_RewardsPopUp", {"Panel", "Face", "Collect"});
        ASSERT_NE(collect, nullptr);
        collect->GetComponent<Platform::UI::Button>()->InvokeClick();
        for (int i = 0; i < 90; ++i) step();
        EXPECT_FALSE(engine.GetScene("s_RewardsPopUp").IsLoaded());
        EXPECT_GT(inventory->GetItemAmount("soft-currency").Value(), coins);
        // The wheel waited under the rewards (unloaded) and is loaded again, idle.
        ASSERT_TRUE(engine.GetScene("s_LuckyWheelPopUp").IsLoaded());
        // The scene was unloaded and loaded again, so the earlier root and presenter pointers
        // belong to nodes that are gone; both must be looked up anew.
        root = engine.GetScene("s_LuckyWheelPopUp").RootNodes().front();
        EXPECT_TRUE(root->ActiveInHierarchy());
        popUp = root->GetComponent<LuckyWheel::Presentation::LuckyWheelPopUpPresenter>();
        ASSERT_NE(popUp, nullptr);
        EXPECT_FALSE(popUp->IsSpinning());
        // Being idle is not enough for another spin: the button must also accept clicks again.
        EXPECT_TRUE(Find(engine, "s_LuckyWheelPopUp", {"Panel", "Face", "Spin"})
                        ->GetComponent<Platform::UI::Button>()
                        ->IsInteractable());
        Platform::Sdl::SavePng(
            window->RenderToImage(ui.FrameDrawList()),
            (std::filesystem::temp_directory_path() / "qor-lucky-wheel-launch-after.png").string());

        // Checks only that the scene is known to the engine; the notice is not opened here.
        EXPECT_TRUE(engine.IsSceneRegistered("s_CloudSaveOverwritePopUp"));
    }
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}

}  // namespace
}  // namespace Qor::Falvenor::App
