/*
 * Follows a purchase through the store's own dialog. The local store puts its question to a
 * StorePurchaseRequests queue, the dialog built over the same queue shows it, and the button
 * pressed sends an outcome back through the store to the listener. DialogStage wires these
 * together, and frames have to run between the steps for the question to appear and the answer to
 * arrive. The queue is also tested without a dialog, and a last test compares the dialog over the
 * game page with a golden.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "project/Presentation/Store/StorePurchaseDialog.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

namespace StoreKit = Platform::Kits::Store;
using Platform::Engine::Node;

// An empty variable counts as unset and falls back to the path compiled in. The unnamed namespace
// lets other test sources define a helper of the same name.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// Records what the store tells the game; every purchase is left pending.
class Listener final : public StoreKit::IStoreListener {
public:
    std::vector<std::string> heard;
    // Null until the store has initialized; the tests start their purchases through it.
    std::shared_ptr<StoreKit::IStoreController> controller;
    void OnInitialized(std::shared_ptr<StoreKit::IStoreController> c) override {
        controller = std::move(c);
    }
    void OnInitializeFailed(StoreKit::InitializationFailureReason, std::string) override {}
    StoreKit::ProcessingResult ProcessPurchase(const StoreKit::PurchaseEvent& e) override {
        heard.push_back("bought " + e.PurchasedProduct.Id);
        return StoreKit::ProcessingResult::Pending;
    }
    void OnPurchaseFailed(const StoreKit::Product& p,
                          const StoreKit::PurchaseFailureDescription& f) override {
        // The message comes last after a space, so a failure without a message ends in that space,
        // as the expected text for Cancel does.
        heard.push_back("failed " + p.Id + " " + std::string(StoreKit::NameOf(f.Reason)) + " " +
                        f.Message);
    }
};

// The store's pop-up over a memory-only local store of two packs.
struct DialogStage {
    // The store and the dialog are given the same requests object, which is their only link here.
    // The ids passed to Initialize match the catalogue, and the closing frames let the store
    // report its controller before a test uses it.
    DialogStage() {
        StoreKit::LocalStoreSettings settings;
        settings.Catalogue = {{"com.qor.falvenor.gems1", "$0.99"},
                              {"com.qor.falvenor.gems2", "$4.99"}};
        store = std::make_shared<StoreKit::LocalStore>(settings, requests);
        store->Initialize({{"com.qor.falvenor.gems1", StoreKit::ProductType::Consumable},
                           {"com.qor.falvenor.gems2", StoreKit::ProductType::Consumable}},
                          listener);
        BuildStorePurchaseDialog(scene, requests, 90);
        engine.RunFrames(2);
    }
    // The node exists from the start and is merely inactive while no question is open, so a test
    // can look it up at any time and check ActiveSelf.
    Node& Panel() { return *engine.GetScene("s_TopBar").RootNodes().front()->FindChild("Dialog"); }
    std::string Question() {
        return Panel()
            .FindChild("Panel")
            ->FindChild("Question")
            ->GetComponent<Platform::UI::Label>()
            ->Text();
    }
    void Click(const std::string& name) {
        Panel()
            .FindChild("Panel")
            ->FindChild(name)
            ->GetComponent<Platform::UI::Button>()
            ->InvokeClick();
    }

    // The order of these members matters: ui and scene are built from the engine, so it has to
    // come first, and it is destroyed last.
    Platform::Engine::Engine engine;
    Platform::UI::UISystem ui{engine, std::make_shared<Platform::Render::NullRenderBackend>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_TopBar");
    std::shared_ptr<StorePurchaseRequests> requests = std::make_shared<StorePurchaseRequests>();
    std::shared_ptr<StoreKit::LocalStore> store;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// One case: the button to press and the exact line the listener should then hold.
struct Answered {
    std::string button;
    std::string heard;
};

class StorePurchaseDialogAnswer : public ::testing::TestWithParam<Answered> {};

TEST_P(StorePurchaseDialogAnswer, TheStoreAnswersAsThePlayerChose) {
    DialogStage s;
    EXPECT_FALSE(s.Panel().ActiveSelf());
    s.listener->controller->InitiatePurchase("com.qor.falvenor.gems1");
    // The question is not on screen in the same call that starts the purchase; frames have to pass
    // first.
    s.engine.RunFrames(2);
    ASSERT_TRUE(s.Panel().ActiveSelf());
    EXPECT_EQ(s.Question(), "Buy com.qor.falvenor.gems1 for $0.99?");
    EXPECT_TRUE(s.listener->heard.empty());  // the store waits for the player
    s.Click(GetParam().button);
    // The dialog closes within the click itself, while the listener hears the answer only after
    // the frames below.
    EXPECT_FALSE(s.Panel().ActiveSelf());
    s.engine.RunFrames(2);
    EXPECT_EQ(s.listener->heard, std::vector<std::string>{GetParam().heard});
}

INSTANTIATE_TEST_SUITE_P(Buttons, StorePurchaseDialogAnswer,
                         ::testing::Values(Answered{"Confirm", "bought com.qor.falvenor.gems1"},
                                           Answered{"Cancel",
                                                    "failed com.qor.falvenor.gems1 UserCancelled "},
                                           Answered{"Fail",
                                                    "failed com.qor.falvenor.gems1 Unknown "
                                                    "BillingResponseCode: NetworkError"}));

TEST(StorePurchaseRequests, QuestionsWaitInTurnAndOpenOnesAreCancelledWhenTheDialogGoes) {
    std::vector<std::string> answers;
    auto requests = std::make_shared<StorePurchaseRequests>();
    int changes = 0;
    auto subscription =
        requests->OnChanged().Subscribe([&](const Platform::Rx::Unit&) { ++changes; });
    // The id is captured by value because the callback outlives this call; answers is captured by
    // reference and outlives the queue.
    const auto record = [&](std::string id) {
        return [&answers, id](StoreKit::PurchaseOutcome outcome) {
            // The outcome is written as its number: a confirmed question gives 0 and a cancelled
            // one 1.
            answers.push_back(id + " " + std::to_string(static_cast<int>(outcome.What)));
        };
    };
    requests->Ask({"a", StoreKit::ProductType::Consumable, "$1", {}, {}, 0, {}}, record("a"));
    requests->Ask({"b", StoreKit::ProductType::Consumable, "$2", {}, {}, 0, {}}, record("b"));
    ASSERT_NE(requests->Current(), nullptr);
    EXPECT_EQ(requests->Current()->Id, "a");
    EXPECT_EQ(changes, 1);  // the second waits behind the first
    // Answers "a" and brings "b" to the front, which is the second change.
    requests->Confirm();
    EXPECT_EQ(requests->Current()->Id, "b");
    EXPECT_EQ(changes, 2);
    requests->Ask({"c", StoreKit::ProductType::Consumable, "$3", {}, {}, 0, {}}, record("c"));
    subscription.Dispose();
    // Drops the last owner with "b" open and "c" still waiting. Both are cancelled in that order,
    // so no asker is left without an answer.
    requests.reset();
    EXPECT_EQ(answers, (std::vector<std::string>{"a 0", "b 1", "c 1"}));
}

TEST(StorePurchaseDialogScreenshot, TheStoresQuestionOverTheGamePageLooksAsItsGolden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        Testing::GameStage stage(window, 0, 2);
        // Asks the stage's queue directly, without a store or a purchase. No button is pressed, so
        // the callback has nothing to record.
        stage.assets->storeDialog->Ask(
            {"com.qor.falvenor.gems2", StoreKit::ProductType::Consumable, "$4.99", {}, {}, 0, {}},
            [](StoreKit::PurchaseOutcome) {});
        stage.battle.engine.RunFrames(10);
        const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());
        ExpectMatchesGolden(actual, SourceDir(), "store-dialog", 8);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
