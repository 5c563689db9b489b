/*
 * Runs the game on a hidden, software-rendered window and follows one path through it: the energy
 * display, the offer it opens, the refill and the price paid. A single test owns the engine, the
 * UI system, the launch and a hand-moved clock, and a frame is a clock advance followed by an
 * engine step. Checks read both the node tree, through two small lookup helpers, and the energy
 * and inventory services. Rendered frames are written as images and compared with nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Inventory/IInventory.h"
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
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

// The node at `path` under the first root of `scene`, or null.
Platform::Engine::Node* Find(const Platform::Engine::Engine& engine, const char* scene,
                             const std::vector<std::string>& path) {
    const Platform::Engine::Scene found = engine.GetScene(scene);
    if (!found.IsLoaded() || found.RootNodes().empty()) return nullptr;
    Platform::Engine::Node* at = found.RootNodes().front();
    // The path starts at the root's children. A missing name makes `at` null and the remaining
    // names keep it null, so a path broken anywhere gives null.
    for (const std::string& name : path) at = at != nullptr ? at->FindChild(name) : nullptr;
    return at;
}

// The two placeholder texts make a failed comparison say whether the node or its label was
// missing.
std::string TextOf(Platform::Engine::Node* node) {
    if (node == nullptr) return "<none>";
    auto* label = node->GetComponent<Platform::UI::Label>();
    return label != nullptr ? label->Text() : "<no label>";
}

// The window with every feature, drawn by the software renderer on the dummy video driver: the
// energy in the top bar short of its maximum, then the energy offer pop-up it opens, whose
// refill spends hard currency and closes it. The frames are saved for looking at as
// qor-energy-top-bar.png and qor-energy-offer.png in the temporary folder (there is no golden).
TEST(EnergyScreenshot, TheTopBarPillOpensTheOfferWhoseRefillSpendsGems) {
    // Both must be set before the window is made, as SDL picks its drivers when it initialises.
    // The 1 overrides values from the environment.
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
        // The surrounding block destroys the launch before the culture is put back and before the
        // engine and folder go.
        GameLaunch launch(engine, folder, QOR_CONFIG_DIR, 5, GameLaunch::Screens::Drawn, true);
        launch.RunWithoutPlayer();
        // However many frames are stepped, this clock tells the same moment.
        const Platform::DateTimeOffset now(2026, 12, 29, 10, 0, 0, Platform::TimeSpan::Zero);
        launch.UseClock([now] { return now; });
        const auto step = [&] {
            clock->Advance(1.0 / 60.0);
            engine.Step(1.0f / 60.0f);
        };
        for (int i = 0; i < 600 && !launch.IsStarted(); ++i) step();
        ASSERT_TRUE(launch.IsStarted()) << launch.StartFailure();
        const auto energy = launch.Container()->Get<Qor::Energy::IEnergySystem>();
        const auto inventory = launch.Container()->Get<Items::IInventory>();
        // The energy stands at 5 here, so 2 are left for the label to show.
        energy->Remove(3);
        for (int i = 0; i < 90; ++i) step();

        const std::vector<std::string> pill{"Band", "Column", "Energy"};
        Platform::Engine::Node* topBar = Find(engine, "s_TopBar", pill);
        ASSERT_NE(topBar, nullptr);
        EXPECT_EQ(TextOf(topBar->FindChild("Face")->FindChild("Finite")->FindChild("Amount")), "2");
        EXPECT_FALSE(
            topBar->FindChild("Face")->FindChild("Finite")->FindChild("Full")->ActiveSelf());
        EXPECT_TRUE(topBar->FindChild("Face")->FindChild("Timer")->ActiveSelf());
        Platform::Sdl::SavePng(window->RenderToImage(ui.FrameDrawList()),
                               (dir / "qor-energy-top-bar.png").string());

        // Calls the button's click directly, without pointer input.
        topBar->GetComponent<Platform::UI::Button>()->InvokeClick();
        for (int i = 0; i < 60; ++i) step();
        ASSERT_TRUE(engine.GetScene("s_EnergyOfferPopUp").IsLoaded());
        Platform::Sdl::SavePng(window->RenderToImage(ui.FrameDrawList()),
                               (dir / "qor-energy-offer.png").string());

        // Read before the refill, so the check is on the difference and not on the starting
        // amount.
        const BigDouble gems = inventory->GetItem("hard-currency")->Amount();
        Find(engine, "s_EnergyOfferPopUp", {"Panel", "Face", "Buy Refill"})
            ->GetComponent<Platform::UI::Button>()
            ->InvokeClick();
        for (int i = 0; i < 60; ++i) step();
        // The refill adds one: 2 left plus 1 makes 3, for 10 of the hard currency.
        EXPECT_EQ(energy->Energy().Value(), 3);
        EXPECT_EQ(inventory->GetItem("hard-currency")->Amount(), gems - BigDouble(10));
        EXPECT_FALSE(engine.GetScene("s_EnergyOfferPopUp").IsLoaded());
    }
    // The current culture outlives the launch, so it is set back for tests that run later in this
    // process.
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}

}  // namespace
}  // namespace Qor::Falvenor::App
