/*
 * Runs the step that binds the game's scenes and checks both the bindings and how the scenes then
 * come and go. The fixture registers simple scenes under the real names, gives the step a
 * container with an action queue and the engine's handle, and for the behaviour tests also feeds
 * in a back key and initializes the bound objects. Tests then ask loaders or controllers for a
 * change, let the engine settle, and compare the list of shown scenes or the pop-up stack. Tables
 * cover the settings of each scene, the back key and the stacking of pop-ups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpController.h"
#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/ManualSceneLoader.h"
#include "common/SceneManagement/PageSceneLoader.h"
#include "common/SceneManagement/PopUpSceneLoader.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/ui/Canvas.h"
#include "project/Bootstrapping/BootstrapProjectScenes.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::Engine::Node;
using SceneManagement::IScene;
using SceneManagement::ISceneLoader;
using SceneManagement::LoadPopUpMode;
using Names = std::vector<std::string>;

// The order is part of the contract: the container must return the scenes in it, and Shown lists
// them in it. Expected lists therefore have to follow it too, for example with s_PopUpBackground
// after the pop-ups and before s_Game.
const Names AllScenes{"s_GamePage",       "s_ShopPage",
                      "s_HeroPage",       "s_GearPage",
                      "s_IdlePopUp",      "s_SettingsPopUp",
                      "s_RewardsPopUp",   "s_NoAdsOfferPopUp",
                      "s_GearChestPopUp", "s_PopUpBackground",
                      "s_Game",           "s_OverlayText",
                      "s_TopBar",         "s_ScreenEffectsOverlay",
                      "s_TooltipOverlay", "s_IapRequestOverlay"};

// These are expected beside whichever page is open. They come after s_Game in AllScenes, so
// appending them keeps the table order. s_IapRequestOverlay is left out because it is loaded only
// when its manual loader is asked.
const Names Overlays{"s_OverlayText", "s_TopBar", "s_ScreenEffectsOverlay", "s_TooltipOverlay"};

// Appends to its own copy of the first list, so the shared constants stay unchanged. Nothing is
// sorted, so the caller has to give the first part in table order.
Names With(Names first, const Names& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Stand-in scenes (the game's own scene builders come with its presentation): a root node with a
// SceneRoot; pop-ups and the background have a canvas, the background a content node with a
// SceneActiveHandler (hidden while no pop-up needs it).
class ProjectScenes : public SceneManagement::Testing::SceneEngineTest {
protected:
    ProjectScenes() {
        for (const std::string& name : AllScenes) {
            // Registering loads nothing. The builder runs later, when its scene is loaded, and so
            // keeps its own copy of the name.
            engine.RegisterScene(name, [name](Platform::Engine::Scene scene) {
                Node& root = scene.CreateRoot(name + " Root");
                root.AddComponent<SceneManagement::SceneRoot>();
                // This name has "PopUp" in the middle and not at the end, so the ends_with test
                // below picks out just the real pop-ups.
                if (name == "s_PopUpBackground") {
                    root.AddComponent<Platform::UI::Canvas>();
                    root.CreateChild("Content")
                        .AddComponent<SceneManagement::Animations::SceneActiveHandler>();
                } else if (name.ends_with("PopUp")) {
                    root.AddComponent<Platform::UI::Canvas>().SetSortingOrder(10);
                }
            });
        }
    }

    // Makes a container with the two bindings this fixture supplies before the step runs. It is a
    // separate function because the retry test needs a second, fresh container.
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> NewContainer() {
        auto made = std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
        made->Bind<ActionQueues::IActionQueue>(
            std::make_shared<ActionQueues::SequentialActionQueue>());
        made->Bind<Platform::Engine::EngineHandle>(engine.Handle());
        return made;
    }

    // The run must finish without a single engine step, as the task is checked right after the
    // call. A failed assertion here leaves only this helper, and the calling test goes on.
    void Run() {
        Platform::Tasks::Task<void> run = scenes->Run(container, {});
        ASSERT_TRUE(run.IsCompletedSuccessfully());
    }
    // The back key readers go in after Run and before the bound objects are initialized, so the
    // controllers read the test's flag from the beginning. Both read the same flag, so one press
    // reaches pages and pop-ups alike, and the controllers have to settle between them who reacts.
    void StartUp() {
        Run();
        scenes->GetPageSceneController()->SetBackKeyReader([this] { return backPressed; });
        scenes->GetPopUpSceneController()->SetBackKeyReader([this] { return backPressed; });
        container->InitializeBoundObjects();
        Settle();
    }
    void Settle() { SceneEngineTest::Settle(*scenes); }
    void PressBack() {
        // The key is down for one step and released before settling, since the later frames could
        // otherwise read it as further presses and close more than one thing.
        backPressed = true;
        Step();
        backPressed = false;
        Settle();
    }
    // The scenes shown, in table order (a hidden background does not count).
    Names Shown() {
        Names shown;
        // Walks the table and not the engine's own list, so the result does not depend on the
        // order in which scenes were loaded.
        for (const std::string& name : AllScenes) {
            Platform::Engine::Scene scene = engine.GetScene(name);
            if (!scene.IsLoaded()) continue;
            // Relies on the single root that each registered builder creates. Only the background
            // has a "Content" child, so for the others being loaded is enough to count as shown.
            Node* content = scene.RootNodes().front()->FindChild("Content");
            if (content != nullptr && !content->ActiveSelf()) continue;
            shown.push_back(name);
        }
        return shown;
    }
    // Loaders are bound under the name of their scene. The background and the plain scenes have
    // none, so this is for pages, pop-ups and the manual overlay.
    std::shared_ptr<ISceneLoader> Loader(const std::string& name) {
        return container->Get<ISceneLoader>(name);
    }
    Names PopUpStack() {
        Names stack;
        for (const auto& scene : scenes->GetPopUpSceneController()->StackOf(0))
            stack.push_back(scene->SceneName());
        return stack;
    }

    bool backPressed = false;
    // The initializer uses the engine of the base class, which is constructed before these
    // members.
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container = NewContainer();
    std::shared_ptr<BootstrapProjectScenes> scenes = std::make_shared<BootstrapProjectScenes>();
};

TEST_F(ProjectScenes, BindsTheGameScenesInTableOrder) {
    Run();
    Names bound;
    for (const auto& scene : container->GetAll<IScene>()) bound.push_back(scene->SceneName());
    EXPECT_EQ(bound, AllScenes);
    // The initial page must be the bound game page itself, not a second scene with the same name.
    EXPECT_EQ(scenes->InitialPage(), container->Get<IScene>("s_GamePage"));
}

// Decides which loader a scene must have: the page, pop-up and manual kinds each need their own
// loader type, while the background and plain scenes must have none.
enum class Kind { Page, PopUp, Background, Scene, ManualScene };

// For rows that are not pop-ups the mode is just value-initialized and is not compared.
struct SceneRow {
    const char* name;
    Kind kind;
    LoadPopUpMode mode;  // pop-ups only
    bool hasOwnBackground;
    bool neverFullyUnload;
};

// GoogleTest finds this by argument-dependent lookup and names the row in its messages, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const SceneRow& row, std::ostream* out) { *out << row.name; }

class SceneBinding : public ProjectScenes, public ::testing::WithParamInterface<SceneRow> {};

TEST_P(SceneBinding, HasItsKindLoaderAndSettings) {
    const SceneRow& row = GetParam();
    Run();
    const auto scene = container->Get<IScene>(row.name);
    EXPECT_EQ(scene->SceneName(), row.name);
    EXPECT_EQ(scene->HasOwnBackground(), row.hasOwnBackground);
    EXPECT_EQ(scene->NeverFullyUnload(), row.neverFullyUnload);
    EXPECT_EQ(scene->ShowTransition(), nullptr);
    EXPECT_EQ(scene->HideTransition(), nullptr);
    const bool hasLoader = container->HasValue<ISceneLoader>(row.name);
    switch (row.kind) {
        case Kind::Page:
            ASSERT_TRUE(hasLoader);
            // The container gives out the loader by its interface, so the cast is what proves the
            // concrete type.
            EXPECT_NE(dynamic_cast<SceneManagement::PageSceneLoader*>(Loader(row.name).get()),
                      nullptr);
            break;
        case Kind::PopUp: {
            ASSERT_TRUE(hasLoader);
            const auto* popUp =
                dynamic_cast<SceneManagement::PopUpSceneLoader*>(Loader(row.name).get());
            ASSERT_NE(popUp, nullptr);
            EXPECT_EQ(popUp->Mode(), row.mode);
            break;
        }
        case Kind::ManualScene:
            ASSERT_TRUE(hasLoader);
            EXPECT_NE(dynamic_cast<SceneManagement::ManualSceneLoader*>(Loader(row.name).get()),
                      nullptr);
            // A manual scene must not ask to be loaded until someone uses its loader.
            EXPECT_FALSE(scene->ShouldBeLoaded()->Value());
            break;
        case Kind::Background:
            EXPECT_FALSE(hasLoader);
            // Without a loader of its own, the background is reached through the pop-up
            // controller, which has to hold the same scene object as the container.
            EXPECT_EQ(scenes->GetPopUpSceneController()->BackgroundScene(), scene);
            break;
        case Kind::Scene:
            EXPECT_FALSE(hasLoader);
            break;
    }
}

// In this table the pop-ups are the only scenes without their own background, s_IdlePopUp is the
// only delayed one, and s_PopUpBackground is the only one that is never fully unloaded. The test
// names drop the leading "s_", as GoogleTest advises against underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneBinding,
    ::testing::Values(
        SceneRow{"s_GamePage", Kind::Page, {}, true, false},
        SceneRow{"s_ShopPage", Kind::Page, {}, true, false},
        SceneRow{"s_HeroPage", Kind::Page, {}, true, false},
        SceneRow{"s_GearPage", Kind::Page, {}, true, false},
        SceneRow{"s_IdlePopUp", Kind::PopUp, LoadPopUpMode::Delayed, false, false},
        SceneRow{"s_SettingsPopUp", Kind::PopUp, LoadPopUpMode::Immediate, false, false},
        SceneRow{"s_RewardsPopUp", Kind::PopUp, LoadPopUpMode::Immediate, false, false},
        SceneRow{"s_NoAdsOfferPopUp", Kind::PopUp, LoadPopUpMode::Immediate, false, false},
        SceneRow{"s_GearChestPopUp", Kind::PopUp, LoadPopUpMode::Immediate, false, false},
        SceneRow{"s_PopUpBackground", Kind::Background, {}, true, true},
        SceneRow{"s_Game", Kind::Scene, {}, true, false},
        SceneRow{"s_OverlayText", Kind::Scene, {}, true, false},
        SceneRow{"s_TopBar", Kind::Scene, {}, true, false},
        SceneRow{"s_ScreenEffectsOverlay", Kind::Scene, {}, true, false},
        SceneRow{"s_TooltipOverlay", Kind::Scene, {}, true, false},
        SceneRow{"s_IapRequestOverlay", Kind::ManualScene, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name).substr(2); });

TEST_F(ProjectScenes, TheBattleFollowsTheGamePageAndTheOverlaysStayThroughout) {
    StartUp();
    EXPECT_EQ(Shown(), With({"s_GamePage", "s_Game"}, Overlays));
    Loader("s_ShopPage")->Load(std::string("button"));
    Settle();
    EXPECT_EQ(Shown(), With({"s_ShopPage"}, Overlays));
    // Goes back through the controller bound in the container, so this also shows that the binding
    // leads to the controller that runs the pages.
    container->Get<SceneManagement::IPageSceneController>()->RequestGoBack();
    Settle();
    EXPECT_EQ(Shown(), With({"s_GamePage", "s_Game"}, Overlays));
}

struct BackCase {
    const char* name;
    bool onShopPage;
    const char* popUp;  // opened before the back key, or null
    Names shownAfterBack;
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class BackGesture : public ProjectScenes, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackGesture, ClosesOnlyTheShopPage) {
    const BackCase& c = GetParam();
    StartUp();
    if (c.onShopPage) Loader("s_ShopPage")->Load();
    // The page and the pop-up are both requested before the engine settles, so the back key is
    // pressed only when both changes are done.
    if (c.popUp != nullptr) Loader(c.popUp)->Load();
    Settle();
    PressBack();
    EXPECT_EQ(Shown(), c.shownAfterBack);
}

// A pop-up shields the page under it: with the shop page and the settings open, the back key
// leaves both in place along with the background. On the game page there is nothing to go back to,
// so the list stays the same. Only the shop page without a pop-up gives way, to the game page and
// its battle scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackGesture,
    ::testing::Values(
        BackCase{"OnTheGamePage", false, nullptr, With({"s_GamePage", "s_Game"}, Overlays)},
        BackCase{"OnTheShopPage", true, nullptr, With({"s_GamePage", "s_Game"}, Overlays)},
        BackCase{"OverAPopUp", true, "s_SettingsPopUp",
                 With({"s_ShopPage", "s_SettingsPopUp", "s_PopUpBackground"}, Overlays)},
        BackCase{"OverTheRewardsPopUp", false, "s_RewardsPopUp",
                 With({"s_GamePage", "s_RewardsPopUp", "s_PopUpBackground", "s_Game"}, Overlays)}),
    [](const auto& info) { return std::string(info.param.name); });

struct StackCase {
    const char* first;
    const char* second;
    Names stack;  // head first
};

void PrintTo(const StackCase& c, std::ostream* out) { *out << c.first << " then " << c.second; }

class PopUpStacking : public ProjectScenes, public ::testing::WithParamInterface<StackCase> {};

TEST_P(PopUpStacking, TheIdlePopUpWaitsAndTheOthersOpenOnTop) {
    const StackCase& c = GetParam();
    StartUp();
    // The first pop-up is fully open before the second is requested, so the case tests an arrival
    // over an open pop-up and not two requests at once.
    Loader(c.first)->Load();
    Settle();
    Loader(c.second)->Load();
    Settle();
    EXPECT_EQ(PopUpStack(), c.stack);
    EXPECT_TRUE(engine.GetScene(c.stack.front()).IsLoaded());
    EXPECT_FALSE(engine.GetScene(c.stack.back()).IsValid());  // waits unloaded under the head

    // Closing the head has to bring the waiting pop-up back by itself, as nobody calls its loader
    // again.
    Loader(c.stack.front())->Unload();
    Settle();
    EXPECT_EQ(PopUpStack(), Names{c.stack.back()});
    EXPECT_TRUE(engine.GetScene(c.stack.back()).IsLoaded());
}

// The delayed s_IdlePopUp goes behind an open pop-up, so in the first row the gear chest stays at
// the head. In the other rows the newcomer is immediate and takes the head, which pushes the
// earlier pop-up back: idle, then rewards, gives rewards before idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopUpStacking,
    ::testing::Values(
        StackCase{"s_GearChestPopUp", "s_IdlePopUp", {"s_GearChestPopUp", "s_IdlePopUp"}},
        StackCase{"s_IdlePopUp", "s_RewardsPopUp", {"s_RewardsPopUp", "s_IdlePopUp"}},
        StackCase{"s_SettingsPopUp", "s_NoAdsOfferPopUp", {"s_NoAdsOfferPopUp", "s_SettingsPopUp"}},
        StackCase{"s_RewardsPopUp", "s_GearChestPopUp", {"s_GearChestPopUp", "s_RewardsPopUp"}}),
    [](const auto& info) {
        return std::string(info.param.first).substr(2) + "Then" +
               std::string(info.param.second).substr(2);
    });

TEST_F(ProjectScenes, ThePurchaseOverlayFollowsItsManualLoader) {
    StartUp();
    Loader("s_IapRequestOverlay")->Load();
    Settle();
    EXPECT_TRUE(engine.GetScene("s_IapRequestOverlay").IsLoaded());
    Loader("s_IapRequestOverlay")->Unload();
    Settle();
    // After unloading, the scene must be gone from the engine, not just hidden.
    EXPECT_FALSE(engine.GetScene("s_IapRequestOverlay").IsValid());
}

TEST_F(ProjectScenes, TheRewardsPopUpOpensAndClosesItsSceneThroughItsLoader) {
    StartUp();
    auto rewards = std::make_shared<Items::RewardsPopUpController>(Loader("s_RewardsPopUp"));
    Platform::Tasks::Task<void> show = rewards->Show(
        {std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(1000))},
        "Instant income");
    Step();  // the pop-up opens at the end of the frame
    EXPECT_TRUE(rewards->IsPopUpOpen().Value());
    Settle();
    EXPECT_EQ(Shown(),
              With({"s_GamePage", "s_RewardsPopUp", "s_PopUpBackground", "s_Game"}, Overlays));
    rewards->ClosePopUp();
    // Closing completes the task at once, before another frame runs. The scene itself goes only
    // while the engine settles, so the shown list is compared after that.
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    Settle();
    EXPECT_EQ(Shown(), With({"s_GamePage", "s_Game"}, Overlays));
    EXPECT_FALSE(engine.GetScene("s_RewardsPopUp").IsValid());
}

TEST_F(ProjectScenes, ARetryBindsEverySceneAnewAndRemembersTheNewGamePage) {
    Run();
    const auto firstGamePage = scenes->InitialPage();
    // The same step object is used again, so Reset has to make it forget the first run. The
    // container is replaced before StartUp, because Run and the later lookups read that member.
    scenes->Reset();
    container = NewContainer();
    StartUp();
    // Equal sizes show that the second run bound each scene once in the new container, with none
    // left out or doubled.
    EXPECT_EQ(container->GetAll<IScene>().size(), AllScenes.size());
    EXPECT_NE(scenes->InitialPage(), firstGamePage);
    EXPECT_EQ(scenes->InitialPage(), container->Get<IScene>("s_GamePage"));
    EXPECT_EQ(Shown(), With({"s_GamePage", "s_Game"}, Overlays));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
