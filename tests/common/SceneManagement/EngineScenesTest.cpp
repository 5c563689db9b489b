/*
 * Runs the scene manager with the loading controller of a real engine, so scenes are built from
 * registered nodes and components and go away again. Tests switch a scene's wanted flag, step
 * frames, and read the outcome from a shared log that animations, unload handlers and load events
 * write to in order. The page is fully unloaded when it is no longer wanted, while the background
 * is hidden and kept. The later tests cover the input guard of SceneRoot, which drops taps while a
 * scene leaves or a blocking handler runs, and the registry that finds a scene's root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/Animations/SceneActiveHandler.h"
#include "common/SceneManagement/EngineSceneLoadingController.h"
#include "common/SceneManagement/ISceneUnloadHandler.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Subject.h"
#include "tests/common/Animations/FramesAnimation.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::SceneManagement {
namespace {

using Animations::SceneActiveHandler;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Qor::Animations::Testing::FramesAnimation;
using Testing::FlagPtr;
using Testing::Log;
using Testing::MakeScene;

// Has no behaviour; tests look it up by type to see which objects a scene holds.
class Marker final : public Platform::Engine::Component {};

class UnloadListener final : public Platform::Engine::Component, public ISceneUnloadHandler {
public:
    explicit UnloadListener(std::shared_ptr<Log> log) : log(std::move(log)) {}
    void OnSceneUnload() override { log->push_back("unload handler " + GetNode().Name()); }

private:
    std::shared_ptr<Log> log;
};

FlagPtr Flag(bool value) { return std::make_shared<Platform::Rx::ReactiveProperty<bool>>(value); }

// Scenes of the engine: "Page" (a root with a SceneRoot, an inactive child with a marker and an
// unload listener) and "Background" (a root with a SceneRoot and a child "Content" with a
// SceneActiveHandler whose animations last three frames).
class EngineScenesTest : public Testing::SceneEngineTest {
protected:
    EngineScenesTest() {
        engine.RegisterScene("Page", [this](Platform::Engine::Scene scene) {
            Node& root = scene.CreateRoot("Page Root");
            root.AddComponent<SceneRoot>();
            Node& hidden = root.CreateChild("Hidden");
            hidden.AddComponent<Marker>();
            hidden.AddComponent<UnloadListener>(log);
            // Switched off on purpose: look-ups and unload calls must reach components on inactive
            // nodes too.
            hidden.SetActive(false);
        });
        engine.RegisterScene("Background", [this](Platform::Engine::Scene scene) {
            Node& root = scene.CreateRoot("Background Root");
            root.AddComponent<SceneRoot>();
            Node& content = root.CreateChild("Content");
            auto& handler = content.AddComponent<SceneActiveHandler>();
            handler.SetShowAnimation(std::make_shared<FramesAnimation>("show", 3, log));
            handler.SetHideAnimation(std::make_shared<FramesAnimation>("hide", 3, log));
        });
    }

    // Subscribes before the manager starts, so that the first loads are logged as well.
    void Start() {
        loaded = manager->OnSceneLoaded().Subscribe([this](const std::shared_ptr<IScene>& s) {
            log->push_back("loaded " + s->SceneName());
        });
        unloaded = manager->OnSceneUnloaded().Subscribe([this](const std::shared_ptr<IScene>& s) {
            log->push_back("unloaded " + s->SceneName());
        });
        manager->Initialize();
    }
    // Returns null while the scene is not loaded. It looks at the first root node only, so a
    // SceneRoot on a later root is not found here.
    SceneRoot* RootOf(const std::string& name) {
        Platform::Engine::Scene scene = engine.GetScene(name);
        return scene.IsLoaded() ? scene.RootNodes().front()->GetComponent<SceneRoot>() : nullptr;
    }

    // Both flags start as true, so both scenes are wanted as soon as the manager runs. The scenes,
    // the loader and the manager below are built from them in order of declaration.
    FlagPtr page = Flag(true), background = Flag(true);
    std::shared_ptr<Scene> pageScene = MakeScene("Page", page);
    // The last argument sets this scene apart from the page: when it is no longer wanted, it is
    // hidden and stays in the engine.
    std::shared_ptr<Scene> backgroundScene = MakeScene("Background", background, true);
    std::shared_ptr<EngineSceneLoadingController> loader =
        std::make_shared<EngineSceneLoadingController>(engine);
    std::shared_ptr<QorSceneManager> manager = std::make_shared<QorSceneManager>(
        QorSceneManager::Scenes{pageScene, backgroundScene}, loader, queue);
    Platform::Rx::Disposable loaded, unloaded;
};

TEST_F(EngineScenesTest, LookUpInASceneFindsInactiveNodesAndWarnsForScenesNotLoaded) {
    // Nothing has been started yet, so the look-up gives null and leaves a warning that names the
    // scene.
    EXPECT_EQ(pageScene->GetComponentInScene<Marker>(&engine), nullptr);
    EXPECT_EQ(
        capture.Messages(Platform::LogLevel::Warning),
        (std::vector<std::string>{"GetComponentInScene null, because Scene Page is not loaded!"}));
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    Marker* marker = nullptr;
    EXPECT_TRUE(pageScene->TryGetComponentInScene(&engine, marker));
    EXPECT_EQ(marker->GetNode().Name(), "Hidden");
}

TEST_F(EngineScenesTest, AFullyUnloadedSceneComesBackWithNewObjects) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    // Watches the component without keeping it alive, which shows below that the old object is
    // really gone.
    WeakRef<Marker> first(*pageScene->GetComponentInScene<Marker>(&engine));
    page->Set(false);
    // Waits for the engine's scene itself to disappear. The loader's answer would not do, as it
    // also says "not loaded" for a scene that is merely hidden.
    engine.RunUntil([&] { return !engine.GetScene("Page").IsValid(); });
    EXPECT_FALSE(first.IsAlive());
    page->Set(true);
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    Marker* second = pageScene->GetComponentInScene<Marker>(&engine);
    ASSERT_NE(second, nullptr);
    // The old root was switched off by the unload. The new one must start out taking input, not
    // inherit that state.
    EXPECT_TRUE(RootOf("Page")->IsInteractable());
}

TEST_F(EngineScenesTest, AnUnloadSwitchesTheRootOffAndTellsTheUnloadHandlers) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    log->clear();
    // Fetched before the unload begins. One Step later the scene still exists, so the pointer can
    // still be read.
    SceneRoot* root = RootOf("Page");
    page->Set(false);
    Step();  // the update starts the unload at the end of this frame
    EXPECT_FALSE(root->IsInteractable());
    EXPECT_TRUE(root->IsUnloadingOrUnloaded());
    // The log holds the handler's line but no "unloaded Page" yet: handlers are told when the
    // unload starts, not when it is complete.
    EXPECT_EQ(*log, (Log{"unload handler Hidden"}));
}

TEST_F(EngineScenesTest, AHiddenSceneStaysLoadedAndComesBackWithoutAnEngineLoad) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*backgroundScene); });
    Step(3);
    const Platform::Engine::Scene first = engine.GetScene("Background");
    log->clear();
    background->Set(false);
    Step(1);
    // The three-frame animation starts in this first frame. Three steps later it has ended and
    // both animations are reset, and one more step brings the unloaded event.
    EXPECT_EQ(*log, (Log{"hide play"}));
    Step(3);  // the hide animation, then the one-frame hide
    EXPECT_EQ(*log, (Log{"hide play", "hide end", "show reset", "hide reset"}));
    Step(1);
    EXPECT_EQ(log->back(), "unloaded Background");
    // The two answers differ on purpose: the loader treats a hidden scene as not loaded, while the
    // engine still holds it.
    EXPECT_FALSE(loader->IsSceneLoaded(*backgroundScene));
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_FALSE(RootOf("Background")->IsInteractable());

    log->clear();
    background->Set(true);
    Step(3);
    EXPECT_EQ(*log, (Log{"show play"}));  // not loaded before the show animation has ended
    Step(2);
    EXPECT_EQ(*log, (Log{"show play", "show end", "loaded Background"}));
    // Compares with the handle taken before hiding. A scene loaded anew would not be equal to it.
    EXPECT_TRUE(engine.GetScene("Background") == first);  // no engine load
    EXPECT_TRUE(loader->IsSceneLoaded(*backgroundScene));
    // The handler is not on the root's node, so only the manager makes the root take input again.
    EXPECT_TRUE(RootOf("Background")->IsInteractable());
}

// ---- the click guard
// -----------------------------------------------------------------------------

TEST_F(EngineScenesTest, TapsAreDroppedFromTheStartOfAnUnload) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*backgroundScene); });
    Step(3);
    Platform::Rx::Subject<int> taps;
    std::vector<int> seen;
    // Subscribes from a component on the child node, so the guard has to find the SceneRoot of the
    // whole scene.
    Node& content = *engine.GetScene("Background").RootNodes().front()->FindChild("Content");
    auto subscription = SceneManagementExtensions::SubscribeWhereSceneIsInteractable<int>(
        taps, *content.GetComponent<SceneActiveHandler>(),
        [&seen](const int& tap) { seen.push_back(tap); });
    taps.OnNext(1);
    background->Set(false);
    Step();  // the unload begins; the hide animation runs
    taps.OnNext(2);
    Step(5);
    // Tap 2 falls into the hide animation and tap 3 comes after it. Both are lost for good: they
    // are not delivered when the scene returns, so only 1 and 4 are seen.
    taps.OnNext(3);
    log->clear();
    background->Set(true);
    // The check for an empty log comes first because the log was just cleared and back() needs an
    // element.
    engine.RunUntil([&] { return !log->empty() && log->back() == "loaded Background"; });
    taps.OnNext(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 4}));
}

// Takes its arguments by value, because the coroutine goes on after the calling handler has
// returned and needs copies of its own.
Platform::Tasks::Task<void> Hold(std::shared_ptr<Log> log,
                                 Platform::Tasks::CompletionSource<> release, int tap) {
    // Runs within the tap itself, as the coroutine does not pause before the co_await. The "start"
    // line is therefore logged before the next tap is sent.
    log->push_back("start " + std::to_string(tap));
    co_await release.Task();
    log->push_back("end " + std::to_string(tap));
}

// One mode of the guard with the log that the same series of taps must give.
struct GuardCase {
    bool blockWhileRunning;
    Log expected;
};

class AsyncGuard : public EngineScenesTest, public ::testing::WithParamInterface<GuardCase> {};

// With blocking, tap 1 shuts the background scene: 2 and 3 are dropped, 4 passes because it
// belongs to the page, and 5 passes once the handler has ended. Without blocking, 2 and 3 run as
// well, and both held handlers end on the one release, in the order they began.
TEST_P(AsyncGuard, ABlockingHandlerBlocksItsWholeSceneOnly) {
    Start();
    engine.RunUntil([&] {
        return loader->IsSceneLoaded(*backgroundScene) && loader->IsSceneLoaded(*pageScene);
    });
    log->clear();
    Platform::Rx::Subject<int> taps, otherTaps, pageTaps;
    Platform::Tasks::CompletionSource<> release;
    SceneRoot* root = RootOf("Background");
    // A local copy of the pointer, so the handlers can capture the log by value and keep it alive
    // themselves.
    std::shared_ptr<Log> notes = log;
    // This handler returns a task, which gives the guard something to wait for. The handlers below
    // return nothing and are over as soon as they are called.
    auto first = root->SubscribeWhereSceneIsInteractable<int>(
        taps, [notes, release](const int& tap) { return Hold(notes, release, tap); },
        GetParam().blockWhileRunning);
    auto second = root->SubscribeWhereSceneIsInteractable<int>(
        otherTaps, [notes](const int& tap) { notes->push_back("other " + std::to_string(tap)); });
    auto page = RootOf("Page")->SubscribeWhereSceneIsInteractable<int>(
        pageTaps, [notes](const int& tap) { notes->push_back("page " + std::to_string(tap)); });
    taps.OnNext(1);
    taps.OnNext(2);
    otherTaps.OnNext(3);
    pageTaps.OnNext(4);
    // Resumes the waiting handlers inside this call, so their "end" lines come before tap 5 and no
    // frame has to run.
    release.SetResult();
    otherTaps.OnNext(5);
    EXPECT_EQ(*log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, AsyncGuard,
                         ::testing::Values(GuardCase{true,
                                                     {"start 1", "page 4", "end 1", "other 5"}},
                                           GuardCase{false,
                                                     {"start 1", "start 2", "other 3", "page 4",
                                                      "end 1", "end 2", "other 5"}}));

// Waits before it throws, so the failure arrives after the tap has been handled and has to be
// caught from the task.
Platform::Tasks::Task<void> Fail(Platform::Tasks::CompletionSource<> release) {
    co_await release.Task();
    throw Platform::InvalidOperationException("handler failed");
}

TEST_F(EngineScenesTest, AFailingBlockingHandlerRestoresInputAndIsLogged) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    SceneRoot* root = RootOf("Page");
    Platform::Rx::Subject<int> taps;
    Platform::Tasks::CompletionSource<> release;
    auto subscription = root->SubscribeWhereSceneIsInteractable<int>(
        taps, [release](const int&) { return Fail(release); }, true);
    taps.OnNext(1);
    // Input is off while the handler waits. It must come back although the handler fails, or the
    // page would stay dead to taps.
    EXPECT_FALSE(root->IsInteractable());
    release.SetResult();
    EXPECT_TRUE(root->IsInteractable());
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"handler failed"}));
}

TEST_F(EngineScenesTest, DisablingARootRemovesItsSceneEntryEvenWhenItNamesAnotherRoot) {
    Start();
    engine.RunUntil([&] { return loader->IsSceneLoaded(*pageScene); });
    SceneRoot* root = RootOf("Page");
    Node& extra = engine.GetScene("Page").CreateRoot("Second Root");
    // The registry keeps one entry per scene name, so adding this root replaces the entry of the
    // first one.
    auto& second = extra.AddComponent<SceneRoot>();
    SceneRoot* found = nullptr;
    auto& registry = SceneRootRegistry::Of(engine);
    ASSERT_TRUE(registry.TryGet("Page", found));
    EXPECT_EQ(found, &second);
    // Removes the entry by scene name without checking whose it is, so the second root loses its
    // entry too.
    root->SetEnabled(false);
    EXPECT_FALSE(registry.TryGet("Page", found));
    // Get finds the first root node's SceneRoot again (disabled components are still found).
    EXPECT_EQ(SceneRoot::Get(extra), root);
}

// A loading controller kept beyond its engine reports nothing loaded and refuses to load.
TEST(EngineSceneLoadingController, OutlivingItsEngineLoadsNothing) {
    // Lives outside the block below, so it is still there when the engine has been destroyed.
    std::shared_ptr<EngineSceneLoadingController> loader;
    const auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    const auto page = Testing::MakeScene("Page", flag);
    {
        Platform::Engine::Engine engine;
        engine.CreateScene("Page");
        loader = std::make_shared<EngineSceneLoadingController>(engine.Handle());
        EXPECT_TRUE(loader->IsSceneLoaded(*page));
        EXPECT_EQ(loader->SceneEngine(), &engine);
    }
    // The same question was answered with true while the engine lived. Without it, the loader
    // reports false and a null engine instead of failing.
    EXPECT_FALSE(loader->IsSceneLoaded(*page));
    EXPECT_EQ(loader->SceneEngine(), nullptr);
    // The exception leaves the call directly; it is not stored in a returned task. The cast
    // discards the result that the call would otherwise give.
    EXPECT_THROW_MESSAGE(static_cast<void>(loader->LoadScene(*page)),
                         Platform::InvalidOperationException, "No engine is running");
    EXPECT_EQ(NullArgumentOf([] { EngineSceneLoadingController(nullptr); }), "engine");
}

}  // namespace
}  // namespace Qor::SceneManagement
