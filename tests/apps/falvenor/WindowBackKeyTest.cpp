/*
 * Drives the wired-up game with synthetic SDL key and quit events and with clicks invoked on
 * buttons in the scenes, then judges the result by which scenes are loaded, what the presentation
 * assets hold and whether a save file exists. Events wait in SDL's queue, so a test pushes first
 * and steps the engine afterwards. Simulated time moves only with those steps, and waits are
 * bounded by frame counts instead of seconds. Every test first waits for the game page, because
 * its buttons have to be there before they can be clicked.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "apps/falvenor/WindowInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::Engine::Node;
using Platform::Services::Testing::TempFolder;

// Simulated seconds per step: 60 steps make one second, so a wait of 600 frames gives up after
// ten.
constexpr float Frame = 1.0f / 60.0f;

// The game as the executable wires it in a window: a hidden window on SDL's dummy video driver
// whose events reach the engine through the WindowInputSource, the UI system drawing into that
// window, and the launch over a fresh data folder and the shipped configuration.
class WindowedGame : public ::testing::Test {
protected:
    // Called from the initializer of `window`, so the driver variables are set before that window
    // is created; SDL reads them when its subsystems start.
    static Platform::Sdl::WindowOptions Hidden() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions options;
        options.visible = false;
        options.renderer = Platform::Sdl::RendererKind::Software;
        options.vsync = false;
        return options;
    }

    // `folder` resolves against `data.Path()`, which works only because `data` is declared before
    // it. In the body the input source is installed before the launch is built and run.
    WindowedGame()
        : folder(
              Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path())) {
        world.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
        engine.SetInputSource(std::make_shared<WindowInputSource>(engine, *window, ui));
        launch = std::make_unique<GameLaunch>(engine, folder, QOR_CONFIG_DIR, 5,
                                              GameLaunch::Screens::Drawn);
        launch->RunWithoutPlayer();
    }
    // The launch ends first, while the engine, UI and data folder it was built over still exist.
    ~WindowedGame() override { launch.reset(); }

    // Clock and engine advance by the same amount, so code that reads the clock and code that uses
    // the frame's delta see the same time pass.
    void Step() {
        clock->Advance(Frame);
        engine.Step(Frame);
    }
    // The condition is tested before each step and once more at the end: one that already holds
    // costs no frame, and one that becomes true on the last allowed step still counts.
    template <class Condition>
    bool StepUntil(Condition done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // SDL_PushEvent copies the event and returns 1 only when it was queued; 0 means an event
    // filter dropped it. A failed assertion here leaves this helper, not the calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Press and release are both queued before the next step.
    static void PressKey(SDL_Keycode key) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        down.key.state = SDL_PRESSED;
        Push(down);
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.keysym.sym = key;
        up.key.state = SDL_RELEASED;
        Push(up);
    }

    // The active node at `path` under the root of `scene` named path[0], or null.
    Node* NodeAt(std::string_view scene, const std::vector<std::string>& path) const {
        // `path` must not be empty, since its front names the root. A root with the right name
        // whose descendants don't match, or whose final node is inactive, doesn't end the search:
        // the next root is tried.
        const Platform::Engine::Scene loaded = engine.GetScene(scene);
        if (!loaded.IsValid() || !loaded.IsLoaded()) return nullptr;
        for (Node* root : loaded.RootNodes()) {
            if (root->Name() != path.front()) continue;
            Node* at = root;
            for (std::size_t i = 1; i < path.size() && at != nullptr; ++i)
                at = at->FindChild(path[i]);
            if (at != nullptr && at->ActiveInHierarchy()) return at;
        }
        return nullptr;
    }
    // Invokes the button directly, with no pointer event or hit test involved. The node at `path`
    // must carry a Button; a missing or inactive node gives false.
    bool Click(std::string_view scene, const std::vector<std::string>& path) {
        Node* node = NodeAt(scene, path);
        if (node == nullptr) return false;
        node->GetComponent<Platform::UI::Button>()->InvokeClick();
        return true;
    }
    bool Loaded(std::string_view scene) const { return engine.GetScene(scene).IsLoaded(); }
    // Waits for the started game with its page and its navigation up.
    void Start() {
        ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600))
            << launch->StartFailure();
        // Waited for separately, with its own 600 frames: a started launch alone doesn't prove
        // that the page's buttons are active.
        ASSERT_TRUE(StepUntil([this] { return NodeAt("s_GamePage", ShopButton) != nullptr; }, 600));
    }

    const std::vector<std::string> ShopButton{"Game Page", "Column", "Navigation", "Shop"};
    const std::vector<std::string> SettingsButton{"Game Page", "Column", "Settings"};

    // Members are built in the order declared, and later ones use earlier ones: the engine takes
    // the clock, the UI takes engine and window, the folder takes the temporary path. Keep that
    // order.
    std::shared_ptr<Platform::Sdl::DesktopWindow> window =
        std::make_shared<Platform::Sdl::DesktopWindow>(Hidden());
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::World::WorldServices& world = Platform::World::WorldServices::Install(engine);
    Platform::UI::UISystem ui{engine, window};
    TempFolder data;
    Platform::Services::DataFolder folder;
    std::unique_ptr<GameLaunch> launch;
};

struct BackKey {
    const char* name;
    SDL_Keycode key;
};

// GoogleTest finds this by argument-dependent lookup and prints the key's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const BackKey& c, std::ostream* out) { *out << c.name; }

class WindowBackKey : public WindowedGame, public ::testing::WithParamInterface<BackKey> {};

TEST_P(WindowBackKey, LeavesTheShopPageForTheGamePageButNeverTheGamePage) {
    Start();
    ASSERT_TRUE(Click("s_GamePage", ShopButton));
    // Both halves matter: the page change is over only when the new page is loaded and the old one
    // is gone.
    ASSERT_TRUE(StepUntil([this] { return Loaded("s_ShopPage") && !Loaded("s_GamePage"); }, 600));
    for (int i = 0; i < 10; ++i) Step();

    PressKey(GetParam().key);
    EXPECT_TRUE(StepUntil([this] { return Loaded("s_GamePage") && !Loaded("s_ShopPage"); }, 600));
    EXPECT_TRUE(Loaded("s_Game"));

    for (int i = 0; i < 10; ++i) Step();
    PressKey(GetParam().key);
    // Something that must not happen can't be waited for, so a full simulated second passes before
    // checking that the page stayed.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_TRUE(Loaded("s_GamePage"));
    EXPECT_TRUE(Loaded("s_Game"));
    EXPECT_FALSE(engine.IsQuitRequested());
}

TEST_P(WindowBackKey, LeavesTheSettingsPopUpOpenUntilItsDoneButtonClosesIt) {
    Start();
    // Start() waits only for the shop button, so this one gets its own short wait.
    ASSERT_TRUE(StepUntil([this] { return NodeAt("s_GamePage", SettingsButton) != nullptr; }, 60));
    ASSERT_TRUE(Click("s_GamePage", SettingsButton));
    const std::vector<std::string> done{"Settings Pop-Up", "Panel", "Face", "Done"};
    ASSERT_TRUE(StepUntil([&] { return NodeAt("s_SettingsPopUp", done) != nullptr; }, 600));
    for (int i = 0; i < 10; ++i) Step();

    // The game's pop-ups are closed by their own buttons, not by the back key, which does not
    // go back a page either while one is open.
    PressKey(GetParam().key);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_TRUE(Loaded("s_SettingsPopUp"));
    EXPECT_TRUE(Loaded("s_GamePage"));

    // The click succeeds only if the Done button is still active, which also shows that the key
    // left the pop-up usable.
    ASSERT_TRUE(Click("s_SettingsPopUp", done));
    EXPECT_TRUE(StepUntil([this] { return !Loaded("s_SettingsPopUp"); }, 600));
    EXPECT_TRUE(Loaded("s_GamePage"));
}

// Each key runs both parameterized tests, four in all. The lambda's result becomes the last part
// of the test name, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, WindowBackKey,
                         ::testing::Values(BackKey{"Escape", SDLK_ESCAPE},
                                           BackKey{"AndroidBack", SDLK_AC_BACK}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowedGame, TheSettingsPopUpReachesTheStartUpsAudioHapticsAndConsent) {
    Start();
    const auto& assets = *launch->Presentation();
    EXPECT_TRUE(assets.audio->HasValue() && assets.audio->Value() != nullptr);
    EXPECT_TRUE(assets.haptics->HasValue() && assets.haptics->Value() != nullptr);
    EXPECT_TRUE(assets.consent->HasValue() && assets.consent->Value() != nullptr);
    EXPECT_TRUE(assets.settingsPopUp->HasValue() && assets.settingsPopUp->Value() != nullptr);
}

TEST_F(WindowedGame, ClosingTheWindowStopsTheGameWhichThenSavesWhatItHad) {
    Start();
    // Two simulated seconds, so that there is playtime to record.
    for (int i = 0; i < 120; ++i) Step();
    const auto path = Saving::GameSaveDataController::SavePath(folder);
    // With any earlier save removed, the file found at the end can only have been written after
    // this point.
    std::filesystem::remove(path);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    ASSERT_TRUE(engine.IsQuitRequested());
    // What the executable does once its frame loop sees the request.
    EXPECT_TRUE(launch->SaveBeforeExit());
    ASSERT_TRUE(std::filesystem::exists(path));
    // Read from the live container, not from the file on disk.
    EXPECT_GT(launch->Container()->Get<Saving::GameSaveData>()->MetaSaveData->TotalPlaytimeSeconds,
              0.0);
}

}  // namespace
}  // namespace Qor::Falvenor::App
