#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/Bootstrap/ProgressBarPresenter.h"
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
    std::string Percentage() const {
        return Find({"Column", "Loading Bar", "Percentage"})
            .GetComponent<Platform::UI::Label>()
            ->Text();
    }
    float Fill() const {
        return Find({"Column", "Loading Bar", "Back"})
            .GetComponent<Platform::UI::Slider>()
            ->Value();
    }
    const Platform::UI::Label& Status() const {
        return *Find({"Column", "Status"}).GetComponent<Platform::UI::Label>();
    }

    Platform::LogCapture quiet;
    mutable Platform::Engine::Engine engine;
    Platform::UI::UISystem ui{engine, std::make_shared<Platform::Render::NullRenderBackend>()};
    std::shared_ptr<ScriptedEntry> entry = std::make_shared<ScriptedEntry>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
};

TEST_F(LoadingScreen, TheBarFillsWithTheRunnersProgress) {
    Start();
    EXPECT_EQ(Percentage(), "0%");
    EXPECT_EQ(Fill(), 0.0f);
    entry->progress.Set(0.5f);
    const float first = Fill();  // the move's first step, at once
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f);
    engine.RunFrames(3, Frame);  // 0.175 s of moving have passed
    EXPECT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Percentage(), "50%");
    entry->progress.Set(1.0f);
    engine.Step(Frame);
    EXPECT_GT(Fill(), 0.5f);
    EXPECT_NE(Percentage(), "100%");  // only a full bar says so
    engine.RunFrames(3, Frame);
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Percentage(), "100%");
    EXPECT_EQ(Status().Text(), "Loading\xE2\x80\xA6");
}

TEST_F(LoadingScreen, AFailedAttemptTurnsTheStatusLineIntoARetryNotice) {
    entry->failures = 3;
    Start();  // the first attempt failed before the screen came: it says so all the same
    EXPECT_EQ(runner->RetryCount().Value(), 1);
    EXPECT_EQ(Status().Text(), "Something went wrong. Trying again\xE2\x80\xA6");
    const Platform::Color errorColor = Status().GetColor();
    EXPECT_NE(errorColor, Platform::Color::FromBytes(240, 242, 248));
    engine.RunFrames(81, Frame);  // 5 s: the second attempt fails
    ASSERT_EQ(runner->RetryCount().Value(), 2);
    EXPECT_EQ(Status().Text(), "Something went wrong. Trying again\xE2\x80\xA6");
    engine.RunFrames(97, Frame);  // 6 s: the third attempt fails
    ASSERT_EQ(runner->RetryCount().Value(), 3);
    EXPECT_EQ(Status().Text(), "Please check your connection. Trying again\xE2\x80\xA6");
    EXPECT_EQ(Status().GetColor(), errorColor);
    runner->Reset();
    EXPECT_EQ(Status().Text(), "Loading\xE2\x80\xA6");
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

// What a progress bar shows for one model value.
struct ProgressCase {
    const char* name;
    float value;
    float fill;
    const char* percentage;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressBar : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressBar, ShowsTheValueInRangeAndTheWholePercentBelowIt) {
    const auto& c = GetParam();
    Platform::Engine::Engine engine;
    engine.CreateScene("s_Test");
    Node& node = engine.CreateNode("Bar");
    auto& slider = node.AddComponent<Platform::UI::Slider>();
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& bar = node.AddComponent<ProgressBarPresenter>();
    bar.SetSlider(&slider);
    bar.SetPercentageLabel(&label);
    engine.Step(0.0f);
    bar.Model().Set(0.5f);  // a value of no row, so that each row's value is a change
    bar.Model().Set(c.value);
    EXPECT_EQ(slider.Value(), c.fill);
    EXPECT_EQ(bar.Shown(), c.fill);
    EXPECT_EQ(label.Text(), c.percentage);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProgressBar,
    ::testing::Values(
        ProgressCase{"Empty", 0.0f, 0.0f, "0%"}, ProgressCase{"ABitAbove29", 0.29f, 0.29f, "29%"},
        ProgressCase{"AlmostFull", 0.999f, 0.999f, "99%"}, ProgressCase{"Full", 1.0f, 1.0f, "100%"},
        ProgressCase{"Below", -0.5f, 0.0f, "0%"}, ProgressCase{"Above", 1.5f, 1.0f, "100%"},
        ProgressCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%"}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Qor::Falvenor::Presentation
