/*
 * Starts the real game without a window, steps it frame by frame and checks it through the scenes,
 * buttons and services a player's actions reach. The fixture owns a hand-moved clock, an engine, a
 * UI system and a temporary data folder, and builds the launch over them. Tests wait with
 * StepUntil for the start, a scene or a button, then act and compare. Path helpers return null for
 * what is not there yet, which is what makes waiting on them possible. Derived fixtures hold the
 * launch back to choose its screens, damage its folder or keep the player's prompts. One test
 * leaves the fixture aside and compares two separate battles, one for each kind of screens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/falvenor/GameLaunch.h"
#include "common/Inventory/IInventory.h"
#include "common/ScreenEffects/IScreenEffect.h"
#include "common/Tooltips/ITooltipController.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputState.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameTapDamageController.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"
#include "project/Presentation/Store/StorePurchaseDialog.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Falvenor::App {
namespace {

using Platform::Services::Testing::TempFolder;
using UnitPtr = std::shared_ptr<Game::IGameUnitController>;

// Sixty of these make a second, so a limit of 600 frames below stands for ten seconds of game
// time.
constexpr float Frame = 1.0f / 60.0f;

// The game as the window runs it, without the window: the engine with its world services and a
// UI system drawing nowhere, and the launch over a fresh data folder and the shipped
// configuration. Frames advance the real-time clock with the game time.
class LaunchedGame : public ::testing::Test {
protected:
    // A derived class passes false when something must be set before the start-up. Its constructor
    // body runs after this one, so with true the launch would already exist by then.
    explicit LaunchedGame(bool launchNow = true)
        : engine(clock),
          world(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::make_shared<Platform::Render::NullRenderBackend>()),
          folder(
              Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path())) {
        world.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
        if (launchNow) Launch();
    }
    // `withoutPlayer` is read here and not later, so a derived class has to change it before it
    // calls this.
    void Launch(GameLaunch::Screens screens = GameLaunch::Screens::Drawn) {
        launch = std::make_unique<GameLaunch>(engine, folder, QOR_CONFIG_DIR, 5, screens);
        if (withoutPlayer) launch->RunWithoutPlayer();
    }
    ~LaunchedGame() override {
        // Left to the members' own destruction, the launch would go after the culture is put back.
        // The reset makes it go first, while the engine, the UI and the folder still exist.
        launch.reset();
        Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    }

    void Step(Platform::Input::InputState input = {}) {
        // Input and clock are set before the engine runs the frame that reads them. The default
        // argument is a fresh state, so a press handed to one Step is gone again in the next plain
        // Step().
        ui.GetInput().SetState(std::move(input));
        clock->Advance(Frame);
        engine.Step(Frame);
    }

    // Steps until `done` holds, at most `frames` frames; whether it came to hold.
    template <class Condition>
    bool StepUntil(Condition done, int frames) {
        // The condition is tested before each step and once more after the loop. One that already
        // holds costs no frame, and one that comes to hold in the last frame still counts. It is
        // therefore evaluated twice in a row on success, with no frame between, so a condition
        // that assigns a variable gets the same answer both times.
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }

    // Asks the container anew at each call. The tests use it once IsStarted holds.
    std::shared_ptr<Game::IGameController> Game() const {
        return launch->Container()->Get<Game::IGameController>();
    }

    // The first enemy in play that the battle camera shows, or null.
    UnitPtr VisibleEnemy() {
        Platform::World::WorldCamera* camera = Camera();
        // Without a camera there is no enemy to report yet, so a caller can poll from the start
        // on.
        if (!camera) return nullptr;
        const Platform::Vector2 screen = ui.GetInput().ScreenSize();
        for (const UnitPtr& unit : Game()->ActiveUnits().Items()) {
            // Fallen enemies can still be in the collection, so being listed is not enough.
            if (unit->Side() != Game::GameUnitSide::Enemy || !unit->Health().IsAlive()) continue;
            const Platform::Vector2 at = camera->WorldToScreen(unit->Position());
            // Keeps the point well inside the screen: more than 40 from the sides and more than
            // 200 from top and bottom. On a screen 1000 wide, x = 40 is refused and x = 41
            // accepted.
            if (at.x > 40 && at.x < screen.x - 40 && at.y > 200 && at.y < screen.y - 200)
                return unit;
        }
        return nullptr;
    }

    // Null as long as the presentation's holder has no battle camera, which tests wait on before
    // they convert positions.
    Platform::World::WorldCamera* Camera() const {
        return launch->Presentation()->battleCamera->Value().Get();
    }

    // The order of these members matters, since they are initialised in the order they are
    // declared. The engine is built from the clock, the world services and the UI from the engine,
    // and the folder from the path of `data`. The launch comes after them because it uses the
    // engine and the folder.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine;
    Platform::World::WorldServices& world;
    Platform::UI::UISystem ui;
    TempFolder data;
    Platform::Services::DataFolder folder;
    std::unique_ptr<GameLaunch> launch;
    // No player presses accept in these tests (the tests of the terms screen do).
    bool withoutPlayer = true;
};

// The loading screen's first root, or null when it is not loaded.
Platform::Engine::Node* LoadingScreen(const Platform::Engine::Engine& engine) {
    const Platform::Engine::Scene scene = engine.GetScene("s_Loading");
    // A scene that is still loading has no root to offer, so it counts as not there.
    if (!scene.IsLoaded() || scene.RootNodes().empty()) return nullptr;
    return scene.RootNodes().front();
}

// The text of the label at `path` under the loading screen's root.
std::string LoadingScreenText(const Platform::Engine::Engine& engine,
                              const std::vector<std::string>& path) {
    Platform::Engine::Node* at = LoadingScreen(engine);
    for (const std::string& name : path) at = at != nullptr ? at->FindChild(name) : nullptr;
    // Throws where a null would be dereferenced on the next line; the test framework reports the
    // exception as a failure of the running test.
    if (at == nullptr) throw Platform::InvalidOperationException("No loading screen label.");
    return at->GetComponent<Platform::UI::Label>()->Text();
}

// How far the loading bar's fill has slid in: 0 empty, 1 full (its pivot x runs from 1 to 0).
float LoadingBarFill(const Platform::Engine::Engine& engine) {
    Platform::Engine::Node* at = LoadingScreen(engine);
    for (const char* name : {"Column", "Loading Bar", "Back", "Fill"})
        at = at != nullptr ? at->FindChild(name) : nullptr;
    if (at == nullptr) throw Platform::InvalidOperationException("No loading bar.");
    // The pivot runs against the fill, hence the subtraction: a pivot x of 0.25 means the bar is
    // 0.75 full.
    return 1.0f - at->GetComponent<Platform::UI::RectTransform>()->Pivot().x;
}

// Whether the loading screen's panel `name` (under "Column", "Status") is shown.
bool LoadingPanelShown(const Platform::Engine::Engine& engine, const char* name) {
    Platform::Engine::Node* at = LoadingScreen(engine);
    for (const char* step : {"Column", "Status", name})
        at = at != nullptr ? at->FindChild(step) : nullptr;
    // Only the panel's own switch is asked, not its parents', so a panel switched on under a
    // hidden parent counts as shown. A missing panel counts as not shown.
    return at != nullptr && at->ActiveSelf();
}

// Where the start-up stands, as a player would see it.
std::string StartUpState(const Platform::Engine::Engine& engine, const GameLaunch& launch) {
    const Platform::Engine::Scene bootstrap = engine.GetScene("s_Bootstrap");
    const Platform::Engine::Scene loading = engine.GetScene("s_Loading");
    std::string state = launch.IsStarted() ? "started" : "starting";
    state += bootstrap.IsLoaded() ? ", bootstrap scene" : ", no bootstrap scene";
    // A scene can be valid before it is loaded. That span gets a text of its own, so the test can
    // tell a screen on its way from one that is gone.
    if (!loading.IsValid())
        state += ", no loading screen";
    else if (!loading.IsLoaded())
        state += ", loading screen coming";
    else
        state += LoadingScreen(engine)->ActiveSelf() ? ", loading screen shown"
                                                     : ", loading screen hidden";
    return state;
}

// The base would launch with the drawn screens by itself. Its own launch is turned off so that the
// test parameter decides the screens.
class LaunchedThrough : public LaunchedGame,
                        public ::testing::WithParamInterface<GameLaunch::Screens> {
protected:
    LaunchedThrough() : LaunchedGame(false) { Launch(GetParam()); }
};

TEST_P(LaunchedThrough, TheBootstrapSceneStartsTheGameUnderTheLoadingScreenAndThenTakesItAway) {
    // Taken before the first frame, so the list begins with the state in which nothing has run.
    std::vector<std::string> states{StartUpState(engine, *launch)};
    float shownFill = 0.0f;  // how far the bar had come while it was shown
    for (int i = 0; i < 240; ++i) {
        if (GetParam() == GameLaunch::Screens::Drawn && LoadingScreen(engine) != nullptr &&
            LoadingScreen(engine)->ActiveSelf())
            shownFill = LoadingBarFill(engine);
        Step();
        const std::string state = StartUpState(engine, *launch);
        // Only changes are recorded, so the expected list fixes the order of the states but not
        // how many frames each one lasts.
        if (state != states.back()) states.push_back(state);
        if (state == "started, bootstrap scene, no loading screen") break;
    }
    EXPECT_EQ(states, (std::vector<std::string>{"starting, no bootstrap scene, no loading screen",
                                                "started, bootstrap scene, loading screen coming",
                                                "started, bootstrap scene, loading screen shown",
                                                "started, bootstrap scene, loading screen hidden",
                                                "started, bootstrap scene, no loading screen"}));
    if (GetParam() == GameLaunch::Screens::Drawn) {
        // The bar runs on ahead of the start-up from its first progress on.
        EXPECT_GT(shownFill, 0.0f);
    }
    // The bootstrap scene stays loaded after the start; it is the root with the loading objects
    // that is switched off.
    const Platform::Engine::Scene bootstrap = engine.GetScene("s_Bootstrap");
    for (Platform::Engine::Node* root : bootstrap.RootNodes())
        if (root->Name() == "Loading Objects") {
            EXPECT_FALSE(root->ActiveSelf());
        }
    EXPECT_TRUE(engine.GetScene("s_Game").IsLoaded());
    EXPECT_TRUE(engine.GetScene("s_GamePage").IsLoaded());
}

// What the battle looks like after each frame from the start on: every unit in play with its
// place and health, and how many units joined the battle in that frame.
struct BattleFrames {
    // Both lists grow together, so one index means the same frame in each. Index 0 is the first
    // frame after which the game had started, not the first frame stepped.
    std::vector<std::string> frames;
    std::vector<int> joined;
};

// Plays one battle in an engine, clock and data folder of its own, so a second call begins afresh
// with the same inputs. Frames spent on starting count towards `frames` but are not recorded: if
// the game has started after the 4th of 600 steps, 597 entries come back.
BattleFrames PlayTheFirstSeconds(GameLaunch::Screens screens, int frames) {
    auto clock = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine(clock);
    auto& world = Platform::World::WorldServices::Install(engine);
    Platform::UI::UISystem ui(engine, std::make_shared<Platform::Render::NullRenderBackend>());
    world.DrawEachFrameInto([&ui] { return &ui.FrameDrawList(); });
    TempFolder data;
    const auto folder =
        Platform::Services::DataFolder::Resolve(Platform::Services::Files(), data.Path());
    BattleFrames played;
    {
        GameLaunch launch(engine, folder, QOR_CONFIG_DIR, 7, screens);
        launch.RunWithoutPlayer();
        int joined = 0;
        Platform::Rx::Disposable joins;
        for (int i = 0; i < frames; ++i) {
            clock->Advance(Frame);
            engine.Step(Frame);
            if (!launch.IsStarted()) continue;
            auto& units = launch.Container()->Get<Game::IGameController>()->ActiveUnits();
            // Nothing is recorded yet only in the first started frame, so this subscribes once.
            // Units already in play at that moment are not counted as joining.
            if (played.frames.empty())
                joins = units.ObserveAdd().Subscribe(
                    [&joined](const Platform::Rx::CollectionAddEvent<UnitPtr>&) { ++joined; });
            std::string line;
            // Places are written with four decimals and health with three, so smaller differences
            // between two runs do not count. A unit "a" at (1.5, 2) with 400 health gives "a
            // (1.5000, 2.0000) 400.000; ". Units keep the collection's order, so a different order
            // makes a different line.
            for (const UnitPtr& unit : units.Items())
                line += Platform::Format("{0} ({1:F4}, {2:F4}) {3}; ", unit->Config()->TypeId,
                                         unit->Position().x, unit->Position().y,
                                         unit->Health().CurrentHealth().Value().ToString("F3"));
            played.frames.push_back(std::move(line));
            // Hands over this frame's count and sets it to zero for the next frame in one go.
            played.joined.push_back(std::exchange(joined, 0));
        }
        // The callback writes to a local counter, so the subscription ends while the counter and
        // the units it watches both exist.
        joins.Dispose();
    }
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
    return played;
}

// The headless run's presenters wind up and recover from attacks as the window's do, and give
// each unit type the same collider: the two play the same battle, frame by frame, until the
// first enemy joins after the start. (The window shows it with a new presenter, as the fallen
// enemy's is still shrinking, and the engine starts a new component a frame later, so that
// enemy begins to walk a frame after the headless one; from there the two battles drift apart.)
TEST(LaunchedGameAlike, HeadlessAndInTheWindowTheFirstBlowsFallOnTheSameFrames) {
    Platform::LogCapture quiet;
    const BattleFrames window = PlayTheFirstSeconds(GameLaunch::Screens::Drawn, 600);
    const BattleFrames headless = PlayTheFirstSeconds(GameLaunch::Screens::StandIns, 600);
    ASSERT_EQ(window.frames.size(), headless.frames.size());
    // Serves as the index and as the result: when the loop ends, it is the number of frames found
    // equal.
    std::size_t alike = 0;
    bool hurt = false;
    for (; alike < window.frames.size(); ++alike) {
        // Checked before the break below, so the first newcomer has to join on the same frame in
        // both runs. The text of that frame is no longer compared.
        ASSERT_EQ(window.joined[alike], headless.joined[alike]) << "frame " << alike;
        if (alike > 0 && window.joined[alike] > 0) break;  // the first newcomer
        ASSERT_EQ(window.frames[alike], headless.frames[alike]) << "frame " << alike;
        // Becomes true at the first frame in which no unit reads exactly 400.000. With one at
        // 400.000 the search succeeds and nothing changes; once that unit is down to 390.000 and
        // no other has 400, it fails. The space in front keeps 1400.000 from matching.
        hurt = hurt || window.frames[alike].find(" 400.000;") == std::string::npos;
    }
    EXPECT_GT(alike, 120u) << "two seconds at least";
    EXPECT_TRUE(hurt) << "blows were exchanged while the two were compared";
}

// The function at the end gives each case a readable suffix, so the two runs show up as .../Drawn
// and .../StandIns instead of by number.
INSTANTIATE_TEST_SUITE_P(BothScreens, LaunchedThrough,
                         ::testing::Values(GameLaunch::Screens::Drawn,
                                           GameLaunch::Screens::StandIns),
                         [](const ::testing::TestParamInfo<GameLaunch::Screens>& info) {
                             return info.param == GameLaunch::Screens::Drawn ? "Drawn" : "StandIns";
                         });

// Holds the launch back until the folder has been spoiled, so that the very first attempt already
// meets the obstacle.
class LaunchedOverADamagedSave : public LaunchedGame {
protected:
    LaunchedOverADamagedSave() : LaunchedGame(false) {
        // A folder where the saved game should be: every attempt fails to read it.
        std::filesystem::create_directory(data.Path() / "data.save");
        Launch();
    }
};

TEST_F(LaunchedOverADamagedSave, TheLoadingScreenTellsOfTheRetryAndGoesOnceARetryStartsTheGame) {
    ASSERT_TRUE(StepUntil([this] { return LoadingScreen(engine) != nullptr; }, 10));
    Step();
    EXPECT_FALSE(launch->IsStarted());
    EXPECT_TRUE(LoadingPanelShown(engine, "Generic Error"));
    EXPECT_FALSE(LoadingPanelShown(engine, "Loading Text"));
    EXPECT_EQ(LoadingScreenText(engine, {"Column", "Status", "Generic Error", "Text"}),
              "Something went wrong. Trying again\xE2\x80\xA6");
    EXPECT_LT(LoadingBarFill(engine), 1.0f);
    // The directory is empty, so a plain remove takes it away. The same launch goes on running,
    // and its next attempt no longer finds anything in the way.
    std::filesystem::remove(data.Path() / "data.save");
    // Six seconds: the wait of five before the retry and one more for the start itself.
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 6 * 60));  // the 5 s wait
    EXPECT_TRUE(StepUntil([this] { return !engine.GetScene("s_Loading").IsValid(); }, 120));
}

TEST_F(LaunchedGame, StartsAndLoadsTheBattleTheGamePageAndTheTopBar) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    // The game counts as started before the player's unit has to be there, so the unit is waited
    // for separately.
    ASSERT_TRUE(StepUntil([this] { return Game()->PlayerUnit().Value() != nullptr; }, 600));
    for (const char* scene : {"s_Game", "s_GamePage", "s_TopBar"})
        EXPECT_TRUE(StepUntil([&] { return engine.GetScene(scene).IsLoaded(); }, 120)) << scene;
    EXPECT_NE(Camera(), nullptr);
}

TEST_F(LaunchedGame, LoadsTheOverlaysWithTheHoldersTheStartUpFilled) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    const auto& presentation = *launch->Presentation();
    const auto& container = *launch->Container();
    // The overlays' holders are compared with what the container resolves, so a holder left empty
    // or filled with something else fails here. The celebration effect is looked up by its id as
    // well as by its type.
    EXPECT_EQ(presentation.heroSelection->Value(),
              container.Get<Heroes::IHeroSelectionController>());
    EXPECT_EQ(presentation.tooltips->Value(), container.Get<Tooltips::ITooltipController>());
    EXPECT_EQ(presentation.celebrationEffect->Value(),
              container.Get<ScreenEffects::IScreenEffect>(
                  Presentation::GamePresentationAssets::CelebrationEffectId));
    for (const auto& overlay : {std::pair{"s_ScreenEffectsOverlay", "Screen Effects"},
                                std::pair{"s_TooltipOverlay", "Tooltips"}}) {
        const char* scene = overlay.first;
        const char* root = overlay.second;
        ASSERT_TRUE(StepUntil([&] { return engine.GetScene(scene).IsLoaded(); }, 120)) << scene;
        const auto roots = engine.GetScene(scene).RootNodes();
        ASSERT_FALSE(roots.empty()) << scene;
        EXPECT_EQ(roots.front()->Name(), root) << scene;  // the game's own, not a stand-in
    }
}

TEST_F(LaunchedGame, AClickOnAnEnemyHitsItWithTheTapDamage) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    UnitPtr enemy;
    // The enemy has to come into the inner part of the screen first, hence the longer limit of
    // twenty seconds.
    ASSERT_TRUE(StepUntil([&] { return (enemy = VisibleEnemy()) != nullptr; }, 1200));
    const auto taps = launch->Container()->Get<Game::IGameTapDamageController>();
    const auto hitsBefore = taps->HitsSinceLastSupportAttack().Value();
    const BigDouble healthBefore = enemy->Health().CurrentHealth().Value();

    Platform::Input::InputState click;
    // The place is converted right before the step that delivers the click, with no frame between
    // in which the enemy or the camera could move.
    click.pointerPosition = Camera()->WorldToScreen(enemy->Position());
    click.pointerPressed = true;
    // Pressed and released within one frame make a whole click.
    click.pointerReleased = true;
    Step(click);

    EXPECT_EQ(taps->HitsSinceLastSupportAttack().Value(), hitsBefore + 1);
    // The hit count must rise by exactly one, but the health only has to fall, so the test does
    // not depend on the amount of tap damage.
    EXPECT_LT(enemy->Health().CurrentHealth().Value(), healthBefore);
}

TEST_F(LaunchedGame, AClickOnEmptyGroundHitsNothing) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    // The camera is needed to turn the place on the ground into a screen position.
    ASSERT_TRUE(StepUntil([this] { return Camera() != nullptr; }, 120));
    const auto taps = launch->Container()->Get<Game::IGameTapDamageController>();
    const auto hitsBefore = taps->HitsSinceLastSupportAttack().Value();

    // Far outside the battle area, where no unit ever walks.
    Platform::Input::InputState click;
    click.pointerPosition = Camera()->WorldToScreen({-40.0f, -40.0f});
    click.pointerPressed = true;
    click.pointerReleased = true;
    Step(click);

    // Only the taps are compared: the battle goes on during the step, so a unit's health could
    // change without any click.
    EXPECT_EQ(taps->HitsSinceLastSupportAttack().Value(), hitsBefore);
}

TEST_F(LaunchedGame, SavingBeforeExitWritesTheGameWithItsPlayTime) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    // Five seconds of play, so that there is some play time to save.
    for (int i = 0; i < 300; ++i) Step();
    const auto path = Saving::GameSaveDataController::SavePath(folder);
    // Clears away a save the running game may have written already, so a file found afterwards
    // comes from SaveBeforeExit. Removing a file that is not there is no error.
    std::filesystem::remove(path);

    EXPECT_TRUE(launch->SaveBeforeExit());

    ASSERT_TRUE(std::filesystem::exists(path));
    const auto saved = launch->Container()->Get<Saving::GameSaveData>();
    EXPECT_GT(saved->MetaSaveData->TotalPlaytimeSeconds, 0.0);
}

// The node at `path` under the first root of `scene` named path[0], or null.
Platform::Engine::Node* NodeAt(const Platform::Engine::Engine& engine, std::string_view scene,
                               const std::vector<std::string>& path) {
    const Platform::Engine::Scene loaded = engine.GetScene(scene);
    if (!loaded.IsValid() || !loaded.IsLoaded()) return nullptr;
    // Here the path includes the root's own name: {"Gear Page", "Column"} matches the root first
    // and then its child. If the path breaks under one root, the next root of the same name is
    // tried. The path must not be empty, since its first name is read without a check.
    for (Platform::Engine::Node* root : loaded.RootNodes()) {
        if (root->Name() != path.front()) continue;
        Platform::Engine::Node* at = root;
        for (std::size_t i = 1; i < path.size() && at != nullptr; ++i) at = at->FindChild(path[i]);
        if (at != nullptr) return at;
    }
    return nullptr;
}

// A button hidden by itself or by a parent gives null just like a missing one. Waiting for
// non-null therefore waits until it is on show, and null after a click tells that its pop-up has
// closed. Tests look the button up again before each click instead of keeping the pointer, as
// scenes come and go between frames.
Platform::UI::Button* ButtonAt(const Platform::Engine::Engine& engine, std::string_view scene,
                               const std::vector<std::string>& path) {
    Platform::Engine::Node* node = NodeAt(engine, scene, path);
    return node != nullptr && node->ActiveInHierarchy() ? node->GetComponent<Platform::UI::Button>()
                                                        : nullptr;
}

TEST_F(LaunchedGame, TheShopButtonOpensTheShopWhereTheStoresDialogConfirmsAPurchase) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    const std::vector<std::string> shopButton{"Game Page", "Column", "Navigation", "Shop"};
    ASSERT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GamePage", shopButton) != nullptr; }, 600));
    ButtonAt(engine, "s_GamePage", shopButton)->InvokeClick();

    const std::vector<std::string> buy{"Shop Page", "Column", "Offers",
                                       "Offer com.qor.falvenor.gems1", "Buy"};
    ASSERT_TRUE(StepUntil([&] { return ButtonAt(engine, "s_ShopPage", buy) != nullptr; }, 600));
    // The shop takes the game page's place, so by the time its buy button is on show the game page
    // is no longer loaded.
    EXPECT_FALSE(engine.GetScene("s_GamePage").IsLoaded());
    EXPECT_EQ(NodeAt(engine, "s_ShopPage",
                     {"Shop Page", "Column", "Offers", "Offer com.qor.falvenor.gems1", "Buy",
                      "Face", "Label"})
                  ->GetComponent<Platform::UI::Label>()
                  ->Text(),
              "$0.99");
    const auto inventory = launch->Container()->Get<Items::IInventory>();
    const BigDouble before = inventory->GetItemAmount("hard-currency").Value();
    ButtonAt(engine, "s_ShopPage", buy)->InvokeClick();

    // The local store asks in its pop-up; the purchase waits for the answer.
    const auto& requests = launch->Presentation()->storeDialog;
    ASSERT_TRUE(StepUntil([&] { return requests->Current() != nullptr; }, 120));
    EXPECT_EQ(requests->Current()->Id, "com.qor.falvenor.gems1");
    const std::vector<std::string> confirm{"Store Dialog", "Dialog", "Panel", "Confirm"};
    ASSERT_TRUE(StepUntil([&] { return ButtonAt(engine, "s_TopBar", confirm) != nullptr; }, 10));
    // Half a second without an answer: the amount must not change while the request is open.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(inventory->GetItemAmount("hard-currency").Value(), before);
    ButtonAt(engine, "s_TopBar", confirm)->InvokeClick();
    // The purchase is worth 80: starting from 20, the wait ends at exactly 100.
    EXPECT_TRUE(StepUntil(
        [&] { return inventory->GetItemAmount("hard-currency").Value() == before + BigDouble(80); },
        120));
    EXPECT_EQ(ButtonAt(engine, "s_TopBar", confirm), nullptr);  // the pop-up has closed

    const std::vector<std::string> back{"Shop Page", "Column", "Header", "Back"};
    ButtonAt(engine, "s_ShopPage", back)->InvokeClick();
    EXPECT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GamePage", shopButton) != nullptr; }, 600));
}

TEST_F(LaunchedGame, TheHeroButtonOpensTheSelectedHerosPage) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    const std::vector<std::string> heroButton{"Game Page", "Column", "Navigation", "Hero"};
    ASSERT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GamePage", heroButton) != nullptr; }, 600));
    ButtonAt(engine, "s_GamePage", heroButton)->InvokeClick();
    const std::vector<std::string> level{"Hero Page", "Column", "Hero", "Face", "Level"};
    // The level is a label and not a button, so the node itself is waited for.
    ASSERT_TRUE(StepUntil([&] { return NodeAt(engine, "s_HeroPage", level) != nullptr; }, 600));
    const auto hero = launch->Presentation()->selectedHero->Value();
    ASSERT_NE(hero, nullptr);
    // The expected text comes from the hero in the presentation's holder, so a hero at level 1
    // must show as "Level 1".
    EXPECT_EQ(NodeAt(engine, "s_HeroPage", level)->GetComponent<Platform::UI::Label>()->Text(),
              "Level " + std::to_string(hero->Level()->CurrentLevel().Value()));
}

TEST_F(LaunchedGame, AKeyOpensAChestOnTheGearPageAndEquippingThePieceChangesTheHerosStats) {
    ASSERT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    const std::vector<std::string> gearButton{"Game Page", "Column", "Navigation", "Gear"};
    ASSERT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GamePage", gearButton) != nullptr; }, 600));
    // The Gear button's badge counts the keys.
    const auto badge = [&] {
        std::vector<std::string> path = gearButton;
        path.push_back("Badge");
        return NodeAt(engine, "s_GamePage", path);
    };
    ASSERT_NE(badge(), nullptr);
    EXPECT_TRUE(badge()->ActiveSelf());
    EXPECT_EQ(badge()->FindChild("Amount")->GetComponent<Platform::UI::Label>()->Text(),
              launch->Container()
                  ->Get<Items::IInventory>()
                  ->GetItemAmount("gear-chest-keys")
                  .Value()
                  .ToString());
    ButtonAt(engine, "s_GamePage", gearButton)->InvokeClick();
    const std::vector<std::string> open{"Gear Page", "Column", "Chest", "Face", "Open"};
    ASSERT_TRUE(StepUntil([&] { return ButtonAt(engine, "s_GearPage", open) != nullptr; }, 600));

    const auto inventory = launch->Container()->Get<Items::IInventory>();
    const BigDouble keys = inventory->GetItemAmount("gear-chest-keys").Value();
    // The rest of the test needs a key to spend, and the next checks need a hero with nothing
    // equipped, so it stops here if the fresh game offers neither.
    ASSERT_GE(keys, BigDouble(1));
    const auto hero = launch->Presentation()->selectedHero->Value();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->GearEquipment()->EquippedGear().Count(), 0);
    ButtonAt(engine, "s_GearPage", open)->InvokeClick();
    // No frame is stepped since the click, so the key must be spent within the click itself,
    // before any animation.
    EXPECT_EQ(inventory->GetItemAmount("gear-chest-keys").Value(), keys - BigDouble(1));

    // The chest's animation, then the pop-up with the rolled piece.
    const std::vector<std::string> equip{"Gear Chest Pop-Up", "Panel", "Face", "Equip"};
    ASSERT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GearChestPopUp", equip) != nullptr; }, 120));
    // Read while the pop-up is open, to compare what it shows with the piece the controller holds.
    const auto piece =
        launch->Container()->Get<Gear::IGearChestPopUpController>()->CurrentGear().Value();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(
        NodeAt(engine, "s_GearChestPopUp", {"Gear Chest Pop-Up", "Panel", "Face", "New", "Name"})
            ->GetComponent<Platform::UI::Label>()
            ->Text(),
        piece->Config()->Name);
    EXPECT_TRUE(NodeAt(engine, "s_GearChestPopUp",
                       {"Gear Chest Pop-Up", "Panel", "Face", "Stat Changes", "Line 1"})
                    ->ActiveSelf());
    // The piece was rolled, so the test cannot name a stat in advance; it follows the first one
    // the piece says it changes.
    const std::string statId = piece->StatChanges().front()->StatId();
    const auto stat = Game()->PlayerUnit().Value()->Stats().GetStatProperty(statId);
    const auto before = stat->GenericValue();

    ButtonAt(engine, "s_GearChestPopUp", equip)->InvokeClick();
    EXPECT_TRUE(
        StepUntil([&] { return ButtonAt(engine, "s_GearChestPopUp", equip) == nullptr; }, 120));
    EXPECT_EQ(hero->GearEquipment()->EquippedGear().Count(), 1);
    // The stat is fetched again from the current player unit. Any change will do, up or down.
    EXPECT_NE(Game()->PlayerUnit().Value()->Stats().GetStatProperty(statId)->GenericValue(),
              before);
}

// The window with a player: the consent pop-up, then the terms screen until accept is pressed.
class FirstStartInTheWindow : public LaunchedGame {
protected:
    FirstStartInTheWindow() : LaunchedGame(false) {
        withoutPlayer = false;
        Launch();
    }
    // Starts at the children of the node it is given, and passes a null through, so a panel that
    // is not there gives null.
    static Platform::Engine::Node* Find(Platform::Engine::Node* at,
                                        const std::vector<std::string>& path) {
        for (const std::string& name : path) at = at != nullptr ? at->FindChild(name) : nullptr;
        return at;
    }
    Platform::Engine::Node* ConsentPanel() const {
        // The consent pop-up stands among the roots of the persistent scene and not in a scene of
        // its own. One that is being destroyed can still be listed, so it is skipped.
        for (Platform::Engine::Node* root : engine.PersistentScene().RootNodes())
            if (root->Name() == "Consent Pop-Up" && !root->IsDestroying())
                return root->FindChild("Consent Panel");
        return nullptr;
    }
    Platform::Engine::Node* TermsPanel() const {
        const Platform::Engine::Scene scene = engine.GetScene("s_AcceptTerms");
        if (!scene.IsLoaded() || scene.RootNodes().empty()) return nullptr;
        return scene.RootNodes().front()->FindChild("Terms Panel");
    }
    static void Press(Platform::Engine::Node* button) {
        // On null this fails the test and leaves only this function, before the button is used.
        // The macro needs a function that returns void.
        ASSERT_NE(button, nullptr);
        button->GetComponent<Platform::UI::Button>()->InvokeClick();
    }
};

TEST_F(FirstStartInTheWindow, AsksForConsentThenShowsTheTermsUntilAccepted) {
    ASSERT_TRUE(StepUntil([this] { return ConsentPanel() != nullptr; }, 600));
    // The terms must not appear before the question of consent is answered.
    EXPECT_EQ(TermsPanel(), nullptr);
    Press(ConsentPanel()->FindChild("Allow"));
    ASSERT_TRUE(StepUntil([this] { return TermsPanel() != nullptr; }, 60));
    // Two seconds without an answer show that the start really waits for it.
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_FALSE(launch->IsStarted());
    EXPECT_EQ(Find(TermsPanel(), {"Title"})->GetComponent<Platform::UI::Label>()->Text(),
              "Before you play");
    Press(TermsPanel()->FindChild("Accept"));
    EXPECT_TRUE(StepUntil([this] { return launch->IsStarted(); }, 600));
    // Waits for the scene to be gone altogether, not just for it to be no longer loaded.
    EXPECT_TRUE(StepUntil([this] { return !engine.GetScene("s_AcceptTerms").IsValid(); }, 10));
}

}  // namespace
}  // namespace Qor::Falvenor::App
