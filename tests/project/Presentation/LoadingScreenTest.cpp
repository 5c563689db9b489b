#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/UI/Bootstrapping/BootstrapPresenter.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Presentation {
namespace {

using Platform::Engine::Node;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Tests::BootstrapTesting::ScriptedBootstrapper;
using Tests::BootstrapTesting::TestRunner;

constexpr float Frame = 0.0625f;

// An entry bootstrapper whose progress the test sets; each run fails while `failures` is above 0
// (counting it down), else it never ends.
class ScriptedEntry final : public ScriptedBootstrapper {
public:
    ScriptedEntry()
        : ScriptedBootstrapper([this](ScriptedBootstrapper&, CancellationToken) {
              if (failures > 0) {
                  --failures;
                  return Tests::BootstrapTesting::Failed(
                      Platform::InvalidOperationException("The saved game cannot be read."));
              }
              return never.Task();
          }) {}
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override { return progress; }

    Platform::Rx::ReactiveProperty<float> progress{0.0f};
    int failures = 0;
    CompletionSource<> never;
};

// The loading screen "s_Loading" over a runner whose entry the test scripts, in an engine with
// the world services (the fade's tweens) and a UI system drawing nowhere.
class LoadingScreen : public ::testing::Test {
protected:
    LoadingScreen() {
        Platform::World::WorldServices::Install(engine);
        GameSceneSettings settings;
        settings.assets = GamePresentationAssets::Create();
        settings.runner = runner;
        GameScenes::Register(engine, settings);
    }

    // Starts the runner, then loads the loading screen, as the bootstrap scene does.
    void Start() {
        runner->Initialize(Platform::TimeSpan::FromSeconds(600));
        Platform::Tasks::Forget(engine.LoadAdditive(std::string(SceneIds::Loading)));
        engine.Step(Frame);
        ASSERT_TRUE(engine.GetScene(SceneIds::Loading).IsLoaded());
    }

    Node& Find(const std::vector<std::string>& path) const {
        Node* at = engine.GetScene(SceneIds::Loading).RootNodes().front();
        for (const std::string& name : path) {
            at = at->FindChild(name);
            if (at == nullptr) throw Platform::InvalidOperationException("No node " + name);
        }
        return *at;
    }
    // The bar's fill: its pivot x runs from 1 (empty) to 0 (full).
    float Fill() const {
        return 1.0f - Find({"Column", "Loading Bar", "Back", "Fill"})
                          .GetComponent<Platform::UI::RectTransform>()
                          ->Pivot()
                          .x;
    }
    const Qor::UI::Bootstrapping::BootstrapPresenter& Presenter() const {
        return *Find({"Column"}).GetComponent<Qor::UI::Bootstrapping::BootstrapPresenter>();
    }
    // What the status area shows: the active panel's text (the loading line with its dots).
    std::string Status() const {
        for (const char* panel : {"Loading Text", "Generic Error", "Network Error"}) {
            Node& node = Find({"Column", "Status", panel});
            if (!node.ActiveSelf()) continue;
            if (auto* label = node.GetComponent<Platform::UI::Label>()) return label->Text();
            return node.FindChild("Text")->GetComponent<Platform::UI::Label>()->Text();
        }
        return "";
    }
    bool Shown(const char* panel) const { return Find({"Column", "Status", panel}).ActiveSelf(); }

    Platform::LogCapture quiet;
    mutable Platform::Engine::Engine engine;
    Platform::UI::UISystem ui{engine, std::make_shared<Platform::Render::NullRenderBackend>()};
    std::shared_ptr<ScriptedEntry> entry = std::make_shared<ScriptedEntry>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
};

TEST_F(LoadingScreen, TheBarRunsAheadOfTheStartUpAndSlowsWhileItLagsBehind) {
    Start();
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Presenter().HasBarLoaded());
    EXPECT_EQ(Status().rfind("Loading", 0), 0u);
    entry->progress.Set(0.2f);  // the first progress starts the bar
    EXPECT_TRUE(Presenter().HasBarLoaded());
    engine.RunFrames(24, Frame);  // 1.5 s: the first half at full speed
    EXPECT_NEAR(Presenter().BarValue(), 0.5f, 0.03f);
    engine.RunFrames(24, Frame);  // 1.5 s more at half speed: the start-up is not half done
    EXPECT_NEAR(Presenter().BarValue(), 0.75f, 0.03f);
    entry->progress.Set(0.9f);   // from here twice as fast
    engine.RunFrames(6, Frame);  // 0.375 s
    EXPECT_GE(Presenter().BarValue(), 1.0f);
    engine.RunFrames(8, Frame);
    EXPECT_NEAR(Fill(), 1.0f, 1e-4f);
    EXPECT_FALSE(Shown("Generic Error"));
    EXPECT_FALSE(Shown("Network Error"));
}

TEST_F(LoadingScreen, RetriesShowTheGenericPanelTwiceThenTheNetworkPanel) {
    entry->failures = 3;
    Start();  // the first attempt failed before the screen was there: it says so all the same
    EXPECT_EQ(runner->RetryCount().Value(), 1);
    engine.Step(Frame);  // the presenter starts
    EXPECT_FALSE(Shown("Loading Text"));
    EXPECT_TRUE(Shown("Generic Error"));
    engine.RunFrames(80, Frame);  // 5 s: the second attempt fails
    ASSERT_EQ(runner->RetryCount().Value(), 2);
    EXPECT_FALSE(Shown("Loading Text"));
    EXPECT_TRUE(Shown("Generic Error"));
    EXPECT_FALSE(Shown("Network Error"));
    EXPECT_EQ(Status(), "Something went wrong. Trying again\xE2\x80\xA6");
    engine.RunFrames(97, Frame);  // 6 s: the third attempt fails
    ASSERT_EQ(runner->RetryCount().Value(), 3);
    EXPECT_FALSE(Shown("Generic Error"));
    EXPECT_TRUE(Shown("Network Error"));
    EXPECT_EQ(Status(), "Please check your connection. Trying again\xE2\x80\xA6");
}

TEST_F(LoadingScreen, TheLoadingLineCyclesItsDots) {
    Start();
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        engine.Step(Frame);
        if (seen.empty() || seen.back() != Status()) seen.push_back(Status());
    }
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(seen.begin(), seen.begin() + 5),
        (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
}

TEST_F(LoadingScreen, HidingItFadesItOutBeforeItIsDeactivated) {
    Start();
    Node& root = *engine.GetScene(SceneIds::Loading).RootNodes().front();
    auto* handler = root.GetComponent<ActiveAnimations::ActiveHandler>();
    ASSERT_NE(handler, nullptr);
    const Platform::Tasks::Task<void> hidden = handler->SetActiveAsync(false, false);
    engine.RunFrames(2, Frame);
    const float alpha = root.GetComponent<Platform::UI::CanvasGroup>()->Alpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(hidden.IsCompleted());
    engine.RunFrames(5, Frame);  // past GameScenes::LoadingFadeSeconds
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(root.ActiveSelf());
}

TEST(LoadingScreenScene, NeedsARunner) {
    Platform::Engine::Engine engine;
    GameSceneSettings settings;
    settings.assets = GamePresentationAssets::Create();
    GameScenes::Register(engine, settings);
    EXPECT_FALSE(engine.IsSceneRegistered(SceneIds::Loading));
    EXPECT_EQ(NullArgumentOf(
                  [&] { GameScenes::BuildLoading(engine.CreateScene("s_Loading"), settings); }),
              "runner");
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
