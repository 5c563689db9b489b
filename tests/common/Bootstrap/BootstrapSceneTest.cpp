/*
 * Steps an engine by hand and checks, frame by frame, when bootstrap components show, hide, load
 * and unload things. Both fixtures keep the component's node inactive while its fields are set;
 * the test then activates it, so start-up sees the whole configuration. For the initializer,
 * control passes from OnStart through the runner to a delay, then to hiding the listed nodes, the
 * loading scene's handler and the unload. The loading bar tests feed progress through a stubbed
 * entry bootstrapper and read the bar's float model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Bootstrap/BootstrapInitializer.h"
#include "common/Bootstrap/ComponentBootstrapper.h"
#include "common/Bootstrap/IActiveHandler.h"
#include "common/Bootstrap/LoadBootstrapScene.h"
#include "common/Bootstrap/Presentation/BootstrapLoadingBarPresenter.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Bootstrapping::BootstrapInitializer;
using BootstrapTesting::ScriptedBootstrapper;
using BootstrapTesting::TestRunner;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Engine::Engine;
using Platform::Engine::Node;
using Platform::Engine::Scene;
using Platform::Engine::WeakRef;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

// A stand-in of the scenes framework's show-and-hide handler: it records each call, and a hide
// ends when the test completes `hidden`, deactivating the object then.
class StandInActiveHandler final : public Platform::Engine::Component,
                                   public Bootstrapping::IActiveHandler {
public:
    // The call is recorded before anything is awaited, so a test can read it while `hidden` is
    // pending. A plain "hide" also shows that skip was false, since true would give "hide skip".
    Task<void> SetActiveAsync(bool value, bool skip) override {
        calls.push_back(std::string(value ? "show" : "hide") + (skip ? " skip" : ""));
        return Finish(*this, hidden.Task());
    }

    std::vector<std::string> calls;
    CompletionSource<> hidden;

private:
    // Static with a weak reference because the coroutine can outlive the component: if the scene
    // goes while the animation is pending, Get gives null and the node is not touched. A member
    // coroutine would resume on a dangling this.
    static Task<void> Finish(WeakRef<StandInActiveHandler> self, Task<void> animation) {
        co_await animation;
        if (auto* handler = self.Get()) handler->GetNode().SetActive(false);
    }
};

class InitializerTest : public ::testing::Test {
protected:
    // Everything the initializer reads is set while its node is inactive; tests may still change
    // fields before Start. The delay of 1.0 equals two of the 0.5 second steps used below.
    InitializerTest() {
        entry->frameSource = engine.Handle();
        // The builder reads the two flags when the scene is built, not now, so a test can clear
        // withRoot or withHandler after construction, provided the scene has not loaded yet.
        engine.RegisterScene("s_Loading", [this](Scene scene) {
            if (!withRoot) return;
            Node& root = scene.CreateRoot("LoadingRoot");
            if (withHandler) handler = &root.AddComponent<StandInActiveHandler>();
        });
        spinner.SetActive(false);
        initializerNode.SetActive(false);
        initializer = &initializerNode.AddComponent<BootstrapInitializer>();
        initializer->bootstrapper = runner;
        initializer->loadingSceneName = "s_Loading";
        initializer->unloadLoadingSceneDelayInSeconds = 1.0f;
        initializer->deactivateOnLoaded = {spinner};
    }

    // The scripted entry has no work by default and finishes within this step, so the unload delay
    // counts from here: half of it is over after one more step, all of it after two.
    void Start() {
        initializerNode.SetActive(true);
        engine.Step(0.5f);  // OnStart
    }
    bool LoadingSceneLoaded() const { return engine.GetScene("s_Loading").IsLoaded(); }

    // Declared first because the scene and nodes below are made from it in their initialisers, and
    // because members are destroyed in reverse order, which keeps it alive until the rest are
    // gone.
    Engine engine;
    Scene bootstrapScene = engine.CreateScene("s_Bootstrap");
    Node& spinner = engine.CreateNode("Spinner");
    Node& initializerNode = engine.CreateNode("Initializer");
    std::shared_ptr<ScriptedBootstrapper> entry = std::make_shared<ScriptedBootstrapper>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    BootstrapInitializer* initializer = nullptr;
    // Null until the loading scene is built with a root and a handler. It points into that scene,
    // so it must not be read after the unload.
    StandInActiveHandler* handler = nullptr;
    bool withRoot = true;
    bool withHandler = true;
    LogCapture log;
};

TEST_F(InitializerTest, ShowsTheLoadingObjectsAndHidesThemAndTheLoadingSceneOnceBootstrapped) {
    Start();
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_TRUE(runner->IsBootstrapped().Value());
    engine.Step(0.5f);  // the loading scene is built; the delay has not passed
    ASSERT_TRUE(LoadingSceneLoaded());
    EXPECT_TRUE(spinner.ActiveSelf());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->calls.empty());
    engine.Step(0.5f);  // one second since bootstrapped
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"hide"}));
    engine.RunFrames(3, 0.5f);
    EXPECT_TRUE(LoadingSceneLoaded());  // the unload waits for the hide animation
    handler->hidden.SetResult();
    engine.RunFrames(2, 0.5f);
    EXPECT_FALSE(LoadingSceneLoaded());
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
}

TEST(BootstrapInitializer, HidesTheLoadingSceneThroughTheScenesFrameworksActiveHandler) {
    Engine engine;
    engine.RegisterScene("s_Loading", [](Scene scene) {
        scene.CreateRoot("LoadingRoot").AddComponent<ActiveAnimations::ActiveHandler>();
    });
    engine.CreateScene("s_Bootstrap");
    auto entry = std::make_shared<ScriptedBootstrapper>();
    entry->frameSource = engine.Handle();
    auto runner = std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    // The node is already active, so the fields have to be filled in before the first frame, in
    // which OnStart runs.
    auto& initializer = engine.CreateNode("Initializer").AddComponent<BootstrapInitializer>();
    initializer.bootstrapper = runner;
    initializer.loadingSceneName = "s_Loading";
    initializer.unloadLoadingSceneDelayInSeconds = 0.5f;
    LogCapture log;
    engine.RunFrames(2, 0.5f);  // started, bootstrapped; the loading scene is built
    ASSERT_TRUE(engine.GetScene("s_Loading").IsLoaded());
    engine.RunFrames(2, 0.5f);  // hidden at once (no hide animation), then unloaded
    EXPECT_FALSE(engine.GetScene("s_Loading").IsValid());
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
}

// The first sequence has used 0.5 of its 1.0 seconds when the runner bootstraps again. One step
// later it would have ended, but the new one is only at 0.5, so the spinner stays on; the next
// step brings the new one to 1.0 and gives the single hide.
TEST_F(InitializerTest, ALaterBootstrapRestartsTheSequenceFromItsDelay) {
    Start();
    engine.Step(0.5f);
    runner->Reset();
    runner->Initialize(Platform::TimeSpan::FromSeconds(30));  // bootstrapped again at once
    engine.Step(0.5f);
    EXPECT_TRUE(spinner.ActiveSelf());  // the first sequence was cancelled before its end
    engine.Step(0.5f);
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"hide"}));
}

TEST_F(InitializerTest, ALoadingSceneWithoutAnActiveHandlerIsLogged) {
    withHandler = false;
    Start();
    engine.RunFrames(2, 0.5f);
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_EQ(
        log.Messages(LogLevel::Exception),
        (std::vector<std::string>{
            "The loading scene \"s_Loading\" has no active handler on its first root object."}));
    EXPECT_TRUE(LoadingSceneLoaded());
}

// A loading scene that the hiding sequence cannot hide: the loading objects are hidden all the
// same, and what went wrong is logged.
struct UnhideableLoadingScene {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to differ between cases.
    const char* name;
    const char* sceneName;  // the initializer's loading scene
    bool withRoot;          // whether the loading scene's builder makes its root
    bool unloadedBeforeHiding;
    std::vector<std::string> exceptions;
};

void PrintTo(const UnhideableLoadingScene& c, std::ostream* os) { *os << c.name; }

class UnhideableLoadingSceneTest : public InitializerTest,
                                   public ::testing::WithParamInterface<UnhideableLoadingScene> {};

TEST_P(UnhideableLoadingSceneTest, IsLoggedAfterTheLoadingObjectsAreHidden) {
    const auto& c = GetParam();
    initializer->loadingSceneName = c.sceneName;
    withRoot = c.withRoot;
    Start();
    engine.Step(0.5f);  // the loading scene (if any) is built; the delay has not passed
    // The assertion makes sure there is a loaded scene to take away; otherwise the case could pass
    // without testing an unload.
    if (c.unloadedBeforeHiding) {
        ASSERT_TRUE(LoadingSceneLoaded());
        Platform::Tasks::Forget(engine.Unload("s_Loading"));
    }
    engine.RunFrames(2, 0.5f);
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_EQ(log.Messages(LogLevel::Exception), c.exceptions);
}

// An unregistered name is logged twice, once by the failed load and once when the sequence looks
// for the scene after the delay. The other two scenes load normally, so only the hiding step has
// something to log. withRoot has no effect for s_Missing, as the builder belongs to s_Loading.
INSTANTIATE_TEST_SUITE_P(
    Branches, UnhideableLoadingSceneTest,
    ::testing::Values(UnhideableLoadingScene{"NeverRegistered",
                                             "s_Missing",
                                             true,
                                             false,
                                             {"Scene \"s_Missing\" is not registered.",
                                              "The loading scene \"s_Missing\" is not loaded."}},
                      UnhideableLoadingScene{"UnloadedBeforeTheDelayEnded",
                                             "s_Loading",
                                             true,
                                             true,
                                             {"The loading scene \"s_Loading\" is not loaded."}},
                      UnhideableLoadingScene{
                          "WithoutARootObject",
                          "s_Loading",
                          false,
                          false,
                          {"The loading scene \"s_Loading\" has no root object."}}),
    [](const ::testing::TestParamInfo<UnhideableLoadingScene>& info) { return info.param.name; });

// Four steps make 2.0 seconds, twice the delay, so a surviving sequence would have hidden the
// spinner. Reading `handler` relies on the scene still being built although the initializer is
// gone.
TEST_F(InitializerTest, DestroyingTheInitializerCancelsTheSequence) {
    Start();
    initializer->Destroy();
    engine.RunFrames(4, 0.5f);
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
}

// The entry's task never ends, so only the timeout can move things on. It counts from the step in
// Start: three more steps give 1.5 seconds and no retry, the fourth reaches 2.0 and gives the
// first.
TEST_F(InitializerTest, TheBadConnectionTimeoutBecomesTheRetryTimeout) {
    CompletionSource<> never;
    entry->work = [&](ScriptedBootstrapper&, CancellationToken) { return never.Task(); };
    initializer->badConnectionTimeoutInSeconds = 2.0f;
    Start();
    engine.RunFrames(3, 0.5f);
    EXPECT_EQ(runner->RetryCount().Value(), 0);
    engine.Step(0.5f);
    EXPECT_EQ(runner->RetryCount().Value(), 1);
}

// The component replaces s_GamePage instead of adding to it, hence only two scenes at the end. The
// literal name also pins the value of BootstrapSceneName.
TEST(LoadBootstrapScene, SendsTheGameToTheBootstrapSceneAlone) {
    Engine engine;
    engine.RegisterScene(Bootstrapping::BootstrapSceneName,
                         [](Scene scene) { scene.CreateRoot("Bootstrap"); });
    engine.CreateScene("s_GamePage");
    engine.CreateNode("Redirect").AddComponent<Bootstrapping::LoadBootstrapScene>();
    engine.RunFrames(2);
    const auto scenes = engine.LoadedScenes();
    ASSERT_EQ(scenes.size(), 2u);  // the persistent scene is always there
    EXPECT_EQ(scenes[0].Name(), "s_Bootstrap");
}

// A scene component that stands in for a bootstrapper it makes once.
class SceneBootstrapperStandIn final : public Bootstrapping::ComponentBootstrapper {
public:
    mutable int made = 0;
    bool makeNone = false;

protected:
    // Makes a new object on every call, so keeping a single one is up to the caller, and `made`
    // shows whether it did.
    std::shared_ptr<Bootstrapping::IBootstrapper> CreateBootstrapper() const override {
        ++made;
        if (makeNone) return nullptr;
        return std::make_shared<ScriptedBootstrapper>(
            [](ScriptedBootstrapper& self, CancellationToken) {
                self.Bind<int>(3, "match-level");
                return Platform::Tasks::CompletedTask();
            });
    }
};

// Run, IsCompleted, Progress and Reset go to the same inner bootstrapper, hence one creation for
// all of them. Reset clears the completion but not what was bound: the container still answers 3
// afterwards.
TEST(ComponentBootstrapper, ForwardsToTheBootstrapperItMakesOnce) {
    Engine engine;
    engine.CreateScene("s_Match");
    auto& component = engine.CreateNode("Bootstrapper").AddComponent<SceneBootstrapperStandIn>();
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>();
    LogCapture quiet;
    component.Run(container, {}).Get();
    EXPECT_TRUE(component.IsCompleted());
    EXPECT_EQ(component.Progress().Value(), 1.0f);
    component.Reset();
    EXPECT_FALSE(component.IsCompleted());
    EXPECT_EQ(container->Get<int>("match-level"), 3);
    EXPECT_EQ(component.made, 1);
    // Creation waits for the first use, so makeNone can be set after AddComponent, and the null
    // result surfaces at the first forwarded call.
    auto& empty = engine.CreateNode("Empty").AddComponent<SceneBootstrapperStandIn>();
    empty.makeNone = true;
    EXPECT_THROW_MESSAGE((void)empty.IsCompleted(), Platform::NullReferenceException,
                         "The component bootstrapper has no bootstrapper.");
}

// A bar presenter over a float model that shows nothing; the test reads its model.
class FillBar final : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
protected:
    void OnModelChanged(const float&) override {}
};

// An entry bootstrapper whose progress the test sets.
class ProgressStub final : public ScriptedBootstrapper {
public:
    // The lambda is handed to the base before `never` is constructed. This works because it only
    // keeps this and touches `never` when the bootstrapper runs.
    ProgressStub()
        : ScriptedBootstrapper(
              [this](ScriptedBootstrapper&, CancellationToken) { return never.Task(); }) {}
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override { return progress; }
    Platform::Rx::ReactiveProperty<float> progress{0.0f};
    CompletionSource<> never;
};

class LoadingBarTest : public ::testing::Test {
protected:
    // The runner starts with a limit of 600 seconds that no test comes near, so no retry disturbs
    // the progress. The step of 0.0625 then leaves a frame time for the bar's first move, which
    // happens as soon as a value is set.
    LoadingBarTest() {
        runner->Initialize(Platform::TimeSpan::FromSeconds(600));
        engine.Step(0.0625f);
        barNode.SetActive(false);
        fill = &barNode.AddComponent<FillBar>();
        bar = &barNode.AddComponent<Bootstrapping::Presentation::BootstrapLoadingBarPresenter>();
        bar->bootstrapper = runner;
        bar->fillBar = *fill;
        bar->moveDuration = 0.25f;
    }
    float Fill() const { return fill->Model().Value(); }

    LogCapture quiet;
    Engine engine;
    Scene scene = engine.CreateScene("s_Loading");
    std::shared_ptr<ProgressStub> entry = std::make_shared<ProgressStub>();
    std::shared_ptr<TestRunner> runner =
        std::make_shared<TestRunner>(TestRunner::AssetList{}, entry);
    Node& barNode = engine.CreateNode("Bar");
    FillBar* fill = nullptr;
    Bootstrapping::Presentation::BootstrapLoadingBarPresenter* bar = nullptr;
};

TEST_F(LoadingBarTest, MovesTowardsEachProgressValueOverTheMoveDuration) {
    fill->Model().Set(0.8f);
    barNode.SetActive(true);
    EXPECT_EQ(Fill(), 0.0f);  // set to 0, then moving to the current progress, 0
    entry->progress.Set(1.0f);
    EXPECT_EQ(Fill(), 0.25f);  // the first step at once, with this frame's time
    std::vector<float> steps;
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.0625f);
        steps.push_back(Fill());
    }
    EXPECT_EQ(steps, (std::vector<float>{0.5f, 0.75f, 1.0f, 1.0f}));
}

// The bar stands at 0.5 when the target turns to 0. The new move takes the whole duration for the
// shorter way, so its first quarter is 0.125 and gives 0.375; the next frames give 0.25, 0.125 and
// 0, and the fourth changes nothing.
TEST_F(LoadingBarTest, ANewValueRestartsTheMoveFromTheCurrentPosition) {
    barNode.SetActive(true);
    entry->progress.Set(1.0f);
    engine.Step(0.0625f);
    ASSERT_EQ(Fill(), 0.5f);
    entry->progress.Set(0.0f);
    EXPECT_EQ(Fill(), 0.375f);
    engine.RunFrames(4, 0.0625f);
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(LoadingBarTest, WithoutADurationTheBarJumpsAndDisablingStopsTheMove) {
    bar->moveDuration = 0.0f;
    barNode.SetActive(true);
    entry->progress.Set(0.5f);
    EXPECT_EQ(Fill(), 0.5f);
    // The duration is restored so that there is a move to stop: a quarter of the remaining 0.5
    // would bring the bar to 0.625 before the deactivation ends it.
    bar->moveDuration = 0.25f;
    entry->progress.Set(1.0f);
    barNode.SetActive(false);
    const float stopped = Fill();
    engine.RunFrames(4, 0.0625f);
    EXPECT_EQ(Fill(), stopped);
    entry->progress.Set(0.0f);  // no longer watched
    EXPECT_EQ(Fill(), stopped);
}

}  // namespace
}  // namespace Qor::Tests
