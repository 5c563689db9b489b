#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/PageSceneControllerReactiveAsset.h"
#include "common/SceneManagement/SceneButtons.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/SceneManagement/SceneManagementBootstrapper.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SceneManagement {
namespace {

using Platform::Engine::Node;
using Names = std::vector<std::string>;

// The game's scene list, as the project's scene bootstrapper binds it.
class GameScenesBootstrapper : public SceneManagementBootstrapper {
public:
    // Must be set before Run, since BindScenes reads it there.
    bool bindBackgroundTwice = false;

protected:
    void BindScenes(Platform::Tasks::CancellationToken) override {
        // Bound first and kept, because the battle scene below uses its wanted flag and
        // GetInitialPage returns it.
        gamePage = BindPage("s_GamePage", {false});
        BindPage("s_ShopPage", {true});
        // Delayed makes this pop-up queue behind one that is already open; the immediate ones
        // below do not wait in this way.
        BindPopUp("s_IdlePopUp", LoadPopUpMode::Delayed, {false, 0, 0});
        for (const char* name :
             {"s_SettingsPopUp", "s_RewardsPopUp", "s_NoAdsOfferPopUp", "s_GearChestPopUp"})
            BindPopUp(name, LoadPopUpMode::Immediate, {false, 0, 0});
        BindPopUpBackground("s_PopUpBackground");
        if (bindBackgroundTwice) BindPopUpBackground("s_PopUpBackground");
        // Shares the wanted flag of the game page, so both scenes come and go together.
        BindScene("s_Game", gamePage->ShouldBeLoaded());
        for (const char* name :
             {"s_OverlayText", "s_TopBar", "s_ScreenEffectsOverlay", "s_TooltipOverlay"})
            BindScene(name, AlwaysLoaded());
        // Has no flag from a page or pop-up behind it; its loader's Load and Unload decide alone.
        BindSceneWithManualLoader("s_IapRequestOverlay");
    }
    // Null until BindScenes has run.
    std::shared_ptr<IScene> GetInitialPage() override { return gamePage; }

private:
    std::shared_ptr<IScene> gamePage;
};

// Names are in the order in which they are bound. Loaded() walks this list, so expected lists must
// keep the same order whatever order the scenes were loaded in.
const Names AllScenes{"s_GamePage",       "s_ShopPage",         "s_IdlePopUp",
                      "s_SettingsPopUp",  "s_RewardsPopUp",     "s_NoAdsOfferPopUp",
                      "s_GearChestPopUp", "s_PopUpBackground",  "s_Game",
                      "s_OverlayText",    "s_TopBar",           "s_ScreenEffectsOverlay",
                      "s_TooltipOverlay", "s_IapRequestOverlay"};

// Empty scenes: a root node with a SceneRoot; pop-ups and the background also have a canvas
// (pop-ups at sorting order 10), the background a content node with a SceneActiveHandler.
class GameScenesTest : public Testing::SceneEngineTest {
protected:
    GameScenesTest() {
        for (const std::string& name : AllScenes) {
            // The builder runs when the scene is loaded, not here. It therefore sees the fixture's
            // members as a test has set them by then, and it needs its own copy of the name.
            engine.RegisterScene(name, [this, name](Platform::Engine::Scene scene) {
                Node& root = scene.CreateRoot(name + " Root");
                root.AddComponent<SceneRoot>();
                const bool popUp = name.ends_with("PopUp");
                if (name == "s_PopUpBackground") {
                    if (backgroundHasCanvas) root.AddComponent<Platform::UI::Canvas>();
                    root.CreateChild("Content").AddComponent<Animations::SceneActiveHandler>();
                } else if (popUp && popUpsHaveCanvas) {
                    // The background is placed one below the pop-up, so 10 here leads to the 9
                    // expected in the test.
                    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(10);
                } else if (name == "s_ShopPage") {
                    Node& open = root.CreateChild("Open Settings");
                    open.AddComponent<Platform::UI::Button>();
                    // The loader is looked up while the shop is being built. That works because
                    // StartUp has bound the loaders before any scene loads.
                    open.AddComponent<LoadSceneButton>().Model().Set(Loader("s_SettingsPopUp"));
                    Node& back = root.CreateChild("Back");
                    back.AddComponent<Platform::UI::Button>();
                    back.AddComponent<PageBackButton>().SetSceneController(pageControllerAsset);
                }
            });
        }
        BindServices(*container);
    }

    // What the start-up binds before the scenes bootstrapper runs: the action queue and the
    // engine.
    void BindServices(Bootstrapping::BootstrappingContainer& into) {
        into.Bind<ActionQueues::IActionQueue>(
            std::make_shared<ActionQueues::SequentialActionQueue>());
        into.Bind<Platform::Engine::EngineHandle>(engine.Handle());
    }

    // Expects the run to be complete without a single frame. Initializing comes after it, as the
    // objects to initialize are bound by the run. A failed assertion leaves this method only, not
    // the calling test.
    void StartUp() {
        Platform::Tasks::Task<void> run = bootstrapper->Run(container, {});
        ASSERT_TRUE(run.IsCompletedSuccessfully());
        container->InitializeBoundObjects();
        Settle();
    }
    void Settle() { SceneEngineTest::Settle(*bootstrapper); }
    // Lists what a player would see: a loaded scene whose "Content" node is switched off counts as
    // hidden. Only the background has such a node, so the other scenes count whenever they are
    // loaded.
    Names Loaded() {
        Names loaded;
        for (const std::string& name : AllScenes) {
            Platform::Engine::Scene scene = engine.GetScene(name);
            if (!scene.IsLoaded()) continue;
            Node* content = scene.RootNodes().front()->FindChild("Content");
            if (content != nullptr && !content->ActiveSelf()) continue;  // hidden
            loaded.push_back(name);
        }
        return loaded;
    }
    std::shared_ptr<ISceneLoader> Loader(const std::string& name) {
        return container->Get<ISceneLoader>(name);
    }
    // Expects a loaded scene and looks at its first root node; gives null if that has no canvas.
    Platform::UI::Canvas* CanvasOf(const std::string& name) {
        return engine.GetScene(name).RootNodes().front()->GetComponent<Platform::UI::Canvas>();
    }

    // Requires a loaded scene with a node of that name that carries a button; nothing is checked
    // on the way.
    Platform::UI::Button& ButtonOf(const std::string& sceneName, const std::string& nodeName) {
        Node* node = engine.GetScene(sceneName).RootNodes().front()->FindChild(nodeName);
        return *node->GetComponent<Platform::UI::Button>();
    }

    std::shared_ptr<PageSceneControllerReactiveAsset> pageControllerAsset =
        ReactiveAssets::LoadAsset<PageSceneControllerReactiveAsset>("");
    bool backgroundHasCanvas = true;
    bool popUpsHaveCanvas = true;
    std::shared_ptr<Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Bootstrapping::BootstrappingContainer>();
    std::shared_ptr<GameScenesBootstrapper> bootstrapper =
        std::make_shared<GameScenesBootstrapper>();
};

// What is visible with no shop and no pop-up open, in the order of AllScenes.
const Names GameAndOverlays{
    "s_GamePage",      "s_Game", "s_OverlayText", "s_TopBar", "s_ScreenEffectsOverlay",
    "s_TooltipOverlay"};

TEST_F(GameScenesTest, StartUpLoadsTheGamePageTheBattleAndTheOverlays) {
    StartUp();
    EXPECT_EQ(Loaded(), GameAndOverlays);
}

TEST_F(GameScenesTest, TheShopSwapsOutTheGamePageAndTheBattleAndBackReturns) {
    StartUp();
    Loader("s_ShopPage")->Load(std::string("button"));
    Settle();
    // The battle leaves with the game page whose flag it shares, while the four overlays stay.
    EXPECT_EQ(Loaded(), (Names{"s_ShopPage", "s_OverlayText", "s_TopBar", "s_ScreenEffectsOverlay",
                               "s_TooltipOverlay"}));
    container->Get<IPageSceneController>()->RequestGoBack();
    Settle();
    EXPECT_EQ(Loaded(), GameAndOverlays);
}

TEST_F(GameScenesTest, APopUpBringsTheBackgroundUnderItAndClosingItOnlyHidesTheBackground) {
    StartUp();
    Loader("s_SettingsPopUp")->Load();
    Settle();
    Names expected = GameAndOverlays;
    // Inserted at index 1, after "s_GamePage", because AllScenes lists pop-ups and their
    // background before "s_Game".
    expected.insert(expected.begin() + 1, {"s_SettingsPopUp", "s_PopUpBackground"});
    EXPECT_EQ(Loaded(), expected);
    EXPECT_EQ(CanvasOf("s_PopUpBackground")->SortingOrder(), 9);
    const Platform::Engine::Scene background = engine.GetScene("s_PopUpBackground");

    Loader("s_SettingsPopUp")->Unload();
    Settle();
    EXPECT_EQ(Loaded(), GameAndOverlays);
    EXPECT_TRUE(background.IsLoaded());  // hidden, never unloaded
    EXPECT_TRUE(engine.GetScene("s_PopUpBackground") == background);

    Loader("s_RewardsPopUp")->Load();
    Settle();
    EXPECT_TRUE(engine.GetScene("s_PopUpBackground") == background);  // shown again, not loaded
    // The two extra scenes are the rewards pop-up and the background.
    EXPECT_EQ(Loaded().size(), GameAndOverlays.size() + 2);
}

TEST_F(GameScenesTest, SceneButtonsOpenAndGoBackAndOnlyTheGuardedOnesStopWhileTheSceneLeaves) {
    // The asset and the container are replaced before StartUp, so that the shop's back button,
    // built later, gets the asset this container fills. The fixture's own container is not given
    // any assets.
    pageControllerAsset = ReactiveAssets::LoadAsset<PageSceneControllerReactiveAsset>("");
    container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{pageControllerAsset});
    BindServices(*container);
    StartUp();
    Loader("s_ShopPage")->Load();
    Settle();
    ButtonOf("s_ShopPage", "Open Settings").InvokeClick();
    Settle();
    EXPECT_TRUE(engine.GetScene("s_SettingsPopUp").IsLoaded());
    Loader("s_SettingsPopUp")->Unload();
    Settle();

    // Called by hand, so the root stops taking input although no unload is running. The shop stays
    // loaded and both of its buttons can still be clicked.
    SceneRoot::Get(ButtonOf("s_ShopPage", "Back"))->OnBeforeSceneUnload();  // the scene leaves
    ButtonOf("s_ShopPage", "Open Settings").InvokeClick();
    ButtonOf("s_ShopPage", "Back").InvokeClick();
    Settle();
    EXPECT_FALSE(engine.GetScene("s_SettingsPopUp").IsValid());  // the guarded click was dropped
    EXPECT_EQ(Loaded(), GameAndOverlays);                        // the back click went through
}

TEST_F(GameScenesTest, TheIdlePopUpWaitsBehindAnOpenPopUp) {
    StartUp();
    // Both are requested before a frame runs. The stack then holds two entries, with the gear
    // chest at the front and the idle pop-up waiting.
    Loader("s_GearChestPopUp")->Load();
    Loader("s_IdlePopUp")->Load();
    Settle();
    auto popUps = container->Get<PopUpSceneController>();
    ASSERT_EQ(popUps->StackOf(0).size(), 2u);
    EXPECT_EQ(popUps->StackOf(0).front()->SceneName(), "s_GearChestPopUp");
    Loader("s_GearChestPopUp")->Unload();
    Settle();
    // Closing the gear chest is enough to bring up the waiting pop-up; it is not requested again.
    EXPECT_TRUE(engine.GetScene("s_IdlePopUp").IsLoaded());
    EXPECT_FALSE(engine.GetScene("s_GearChestPopUp").IsValid());
}

TEST_F(GameScenesTest, TheManualLoaderSwitchesItsOverlay) {
    StartUp();
    Loader("s_IapRequestOverlay")->Load();
    // A second Load changes nothing: the loader is a switch, not a counter, so the single Unload
    // below is enough.
    Loader("s_IapRequestOverlay")->Load();
    Settle();
    EXPECT_TRUE(engine.GetScene("s_IapRequestOverlay").IsLoaded());
    Loader("s_IapRequestOverlay")->Unload();
    Settle();
    EXPECT_FALSE(engine.GetScene("s_IapRequestOverlay").IsValid());
}

TEST_F(GameScenesTest, ARepeatedRunBindsEverythingAnewAndASecondBackgroundIsRefused) {
    StartUp();
    auto again = std::make_shared<Bootstrapping::BootstrappingContainer>();
    BindServices(*again);
    // Uses the same bootstrapper with a new container. The background of the first run must not
    // count as already bound, or this run would fail.
    Platform::Tasks::Task<void> rerun = bootstrapper->Run(again, {});
    EXPECT_TRUE(rerun.IsCompletedSuccessfully());

    auto twice = std::make_shared<GameScenesBootstrapper>();
    twice->bindBackgroundTwice = true;
    auto third = std::make_shared<Bootstrapping::BootstrappingContainer>();
    BindServices(*third);
    // The error does not come out of this call. It is kept in the task and is raised by Get.
    Platform::Tasks::Task<void> failed = twice->Run(third, {});
    EXPECT_THROW_MESSAGE(failed.Get(), Platform::InvalidOperationException,
                         "PopUp background scene is already bound.");
}

TEST_F(GameScenesTest, ABindingPutsTheLoaderIntoItsHolderAsset) {
    auto asset = ReactiveAssets::LoadAsset<SceneLoaderReactiveAsset>("s_ShopPage");
    // The asset has to be in the container's list before the bootstrapper binds the loader, as it
    // is filled during binding.
    container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{asset});
    BindServices(*container);
    StartUp();
    ASSERT_NE(asset->Value(), nullptr);
    EXPECT_EQ(asset->Value()->Scene()->SceneName(), "s_ShopPage");
}

// Says which canvases exist and which error is expected when one is missing.
struct CanvasCase {
    bool backgroundHasCanvas;
    bool popUpsHaveCanvas;
    const char* error;
};

class MissingCanvas : public GameScenesTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(MissingCanvas, EndsTheOrderingRunWithItsError) {
    // Set before StartUp, because the scene builders read these flags when the scenes load.
    backgroundHasCanvas = GetParam().backgroundHasCanvas;
    popUpsHaveCanvas = GetParam().popUpsHaveCanvas;
    StartUp();
    Loader("s_SettingsPopUp")->Load();
    Settle();
    // Compares the whole list, so the error must be logged exactly once and not again in each
    // frame that Settle runs.
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception), (Names{GetParam().error}));
}

// Each case takes away one canvas and keeps the other, so the error names the missing one. The
// pop-up's message also carries its scene name.
INSTANTIATE_TEST_SUITE_P(
    Errors, MissingCanvas,
    ::testing::Values(CanvasCase{false, true, "Background scene does not have a Canvas component!"},
                      CanvasCase{
                          true, false,
                          "Top pop up does not have a Canvas component! PopUp s_SettingsPopUp"}));

}  // namespace
}  // namespace Qor::SceneManagement
