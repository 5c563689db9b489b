/*
 * Tests how the engine loads, unloads and refuses scenes, by running frames by hand and checking
 * what each frame has changed. SceneLoading registers two small scenes and starts operations
 * through Watch, a coroutine that awaits the operation and then fills a shared Ended record with
 * the frame, phase, error and scene state at that moment. A test keeps that record, calls Step and
 * reads it afterwards, so it can tell that something finished and also at which point of which
 * frame. The timing and refusal tests are tables of cases; the tests after them follow persistent
 * nodes, the active scene, failing builders and reparented nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/WeakRef.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Tasks::FramePhase;
using Testing::EngineTest;
using Testing::Events;

// Where an awaited scene operation ended, and what its scene looked like at that moment.
struct Ended {
    // Stays false until the watching coroutine has resumed, so a test can tell an operation that
    // is still running from one that ended without an error.
    bool done = false;
    // Minus one means the operation has not ended; the first frame a test steps counts as 1.
    std::int64_t frame = -1;
    std::optional<FramePhase> phase;
    std::string error;
    bool loaded = false;
    std::size_t roots = 0;
};

// The name and the record are taken by value because the coroutine outlives the call that started
// it. Its frame keeps its own copies, where a reference to the caller's string could dangle by the
// time the operation ends some frames later.
Tasks::Task<void> Watch(Tasks::Task<void> operation, std::string sceneName,
                        std::shared_ptr<Ended> ended) {
    try {
        co_await operation;
    } catch (const std::exception& e) {
        // A failure is stored and not rethrown, so the lines below run for failed operations too
        // and a test can check in which phase the error arrived.
        ended->error = e.what();
    }
    // Read after the await, so the values describe the moment of completion and not that of the
    // request.
    Engine& engine = Engine::Current();
    ended->done = true;
    ended->frame = engine.GetClock().FrameCount();
    ended->phase = engine.Loop().CurrentPhase();
    // After an unload or a failed load the name no longer leads to a scene, and this handle is
    // then invalid.
    const Scene scene = engine.GetScene(sceneName);
    ended->loaded = scene.IsLoaded();
    ended->roots = scene.RootCount();
}

class SceneLoading : public EngineTest {
protected:
    void SetUp() override {
        // Two roots, which the load timing test counts. The probe on the first one logs its
        // lifecycle calls with the prefix "g", such as "g.create", into the same log as the
        // "build" entry, so their order can be compared.
        engine.RegisterScene("Level", [this](Scene scene) {
            log->push_back("build");
            AddProbe(scene.CreateRoot("Ground"), "g");
            scene.CreateRoot("Sky");
        });
        engine.RegisterScene("Menu", [](Scene scene) { scene.CreateRoot("Panel"); });
    }

    void RunFramesOf(int count) {
        for (int i = 0; i < count; ++i) Step();
    }
    // Starts an additive load without waiting for it. The record is shared between the coroutine
    // and the caller, so a test may drop the returned pointer, as several do, and the coroutine
    // still has a place to write to.
    std::shared_ptr<Ended> Load(const std::string& name) {
        auto ended = std::make_shared<Ended>();
        Tasks::Forget(Watch(engine.LoadAdditive(name), name, ended));
        return ended;
    }
    // Uses the same watcher for an unload, where a successful end leaves no scene behind under
    // that name.
    std::shared_ptr<Ended> UnloadScene(const std::string& name) {
        auto ended = std::make_shared<Ended>();
        Tasks::Forget(Watch(engine.Unload(name), name, ended));
        return ended;
    }
};

// One row of the timing table, used for loads and unloads alike. In each row completesAt is
// framesBefore plus loadFrames: a request made after 2 frames with 3 load frames ends in frame 5.
struct TimingCase {
    const char* name;
    int loadFrames;
    int framesBefore;  // frames run before the request
    int completesAt;   // the frame whose Update point ends the operation
};

class SceneTiming : public SceneLoading, public ::testing::WithParamInterface<TimingCase> {};

// Checks every frame between the request and the expected end, then the end itself. With
// loadFrames 3 and framesBefore 2 the loop steps frames 3 and 4 and finds the load unfinished, and
// the last Step is frame 5. With loadFrames 1 the loop body does not run at all, and the first
// Step completes the load.
TEST_P(SceneTiming, LoadCompletesAtAnUpdatePointAtLeastOneFrameLater) {
    const auto& c = GetParam();
    engine.SetSceneLoadFrames(c.loadFrames);
    RunFramesOf(c.framesBefore);
    auto ended = Load("Level");
    // The handle can be fetched as soon as the load is requested. It is valid but not loaded, and
    // it has no roots until the builder has run.
    const Scene scene = engine.GetScene("Level");
    for (int frame = c.framesBefore + 1; frame < c.completesAt; ++frame) {
        EXPECT_TRUE(scene.IsValid());
        EXPECT_FALSE(scene.IsLoaded());
        EXPECT_EQ(scene.RootCount(), 0u);
        Step();
        EXPECT_FALSE(ended->done) << "frame " << frame;
    }
    EXPECT_FALSE(scene.IsLoaded());
    Step();
    // Fatal on purpose: the values below mean nothing while the record still holds its defaults.
    ASSERT_TRUE(ended->done);
    EXPECT_EQ(ended->error, "");
    EXPECT_EQ(ended->frame, c.completesAt);
    EXPECT_EQ(ended->phase, FramePhase::Update);
    EXPECT_TRUE(ended->loaded);
    EXPECT_EQ(ended->roots, 2u);
}

// The number set by SetSceneLoadFrames delays an unload in the same way as a load, so the same
// table serves both.
TEST_P(SceneTiming, UnloadCompletesAtAnUpdatePointAtLeastOneFrameLater) {
    const auto& c = GetParam();
    engine.SetSceneLoadFrames(c.loadFrames);
    RunFramesOf(c.framesBefore);
    // A root that must still be there just before the last frame, which shows that the scene is
    // taken down in one go at the end and not bit by bit while the unload is pending.
    Node& sun = main.CreateRoot("Sun");
    auto ended = UnloadScene("Main");
    for (int frame = c.framesBefore + 1; frame < c.completesAt; ++frame) {
        EXPECT_TRUE(main.IsLoaded());
        Step();
        EXPECT_FALSE(ended->done) << "frame " << frame;
    }
    EXPECT_EQ(main.RootNodes(), std::vector<Node*>{&sun});
    Step();
    ASSERT_TRUE(ended->done);
    EXPECT_EQ(ended->frame, c.completesAt);
    EXPECT_EQ(ended->phase, FramePhase::Update);
    // Both the handle held since before the unload and a new lookup by name must come out invalid.
    EXPECT_FALSE(main.IsValid());
    EXPECT_FALSE(engine.GetScene("Main").IsValid());
}

INSTANTIATE_TEST_SUITE_P(Table, SceneTiming,
                         ::testing::Values(TimingCase{"BeforeTheFirstFrame", 1, 0, 1},
                                           TimingCase{"AfterTwoFrames", 1, 2, 3},
                                           TimingCase{"SlowBeforeTheFirstFrame", 3, 0, 3},
                                           TimingCase{"SlowAfterTwoFrames", 3, 2, 5}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                             // Becomes part of the test's name, so it has to be unique in the
                             // table and made of letters, digits and underscores.
                             return info.param.name;
                         });

// The builder runs inside the step, ahead of that frame's start, update and late calls. Nodes it
// creates therefore go through their whole first lifecycle in the frame that completes the load,
// instead of sitting idle until the next one.
TEST_F(SceneLoading, BuildsBeforeTheStartStepSoTheSceneUpdatesInItsFirstFrame) {
    auto ended = Load("Level");
    Take();
    Step();
    EXPECT_EQ(Take(), (Events{"build", "g.create", "g.enable", "g.start", "g.update", "g.late"}));
    EXPECT_TRUE(ended->done);
}

// The builder of "Chain" runs in frame 1 and requests "Menu" from there. That request must not be
// served by the same pass, so "Menu" is still pending after frame 1 and ends in frame 2.
TEST_F(SceneLoading, ARequestMadeInsideABuilderWaitsForTheNextFrame) {
    std::shared_ptr<Ended> menu;
    // Captures the local by reference, which holds because the builder runs in the first Step
    // below, while the local is still alive.
    engine.RegisterScene("Chain", [this, &menu](Scene) { menu = Load("Menu"); });
    Load("Chain");
    Step();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->done);
    Step();
    EXPECT_EQ(menu->frame, 2);
}

// One forbidden request: act brings the engine into the state in question and ends with the call
// that must throw, and message is the whole text expected.
struct RefusalCase {
    const char* name;
    std::function<void(SceneLoading&, Engine&)> act;
    const char* message;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SceneRefusals : public SceneLoading, public ::testing::WithParamInterface<RefusalCase> {};

// The error has to leave act itself, without a frame being run to deliver it. Reaching the line
// after the call means nothing was refused, which is recorded as a failure.
TEST_P(SceneRefusals, RefuseWithAClearError) {
    try {
        GetParam().act(*this, engine);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneRefusals,
    ::testing::Values(
        RefusalCase{"LoadWhileLoading",
                    [](SceneLoading&, Engine& e) {
                        Tasks::Forget(e.LoadAdditive("Level"));
                        Tasks::Forget(e.LoadAdditive("Level"));
                    },
                    "Scene \"Level\" is already loading."},
        RefusalCase{"LoadWhenLoaded",
                    [](SceneLoading&, Engine& e) {
                        Tasks::Forget(e.LoadAdditive("Level"));
                        // One frame finishes the load, so the next request meets a loaded scene
                        // and not a loading one, which has a different message. It also shows that
                        // a single load is refused for a loaded scene just as an additive one is.
                        e.Step(0);
                        Tasks::Forget(e.LoadSingle("Level"));
                    },
                    "Scene \"Level\" is already loaded."},
        RefusalCase{"LoadUnknown",
                    [](SceneLoading&, Engine& e) { Tasks::Forget(e.LoadAdditive("Nope")); },
                    "Scene \"Nope\" is not registered."},
        RefusalCase{"LoadAScenesNameThatWasCreated",
                    [](SceneLoading&, Engine& e) {
                        // Registering this name succeeds although a scene called "Main" already
                        // exists; the clash is reported when the load is requested.
                        e.RegisterScene("Main", [](Scene) {});
                        Tasks::Forget(e.LoadAdditive("Main"));
                    },
                    "Scene \"Main\" is already loaded."},
        RefusalCase{"UnloadUnknown",
                    [](SceneLoading&, Engine& e) { Tasks::Forget(e.Unload("Nope")); },
                    "Scene \"Nope\" is not loaded."},
        RefusalCase{"UnloadWhileLoading",
                    [](SceneLoading&, Engine& e) {
                        Tasks::Forget(e.LoadAdditive("Level"));
                        Tasks::Forget(e.Unload("Level"));
                    },
                    "Scene \"Level\" is still loading."},
        RefusalCase{"UnloadTwice",
                    [](SceneLoading&, Engine& e) {
                        Tasks::Forget(e.Unload("Main"));
                        Tasks::Forget(e.Unload("Main"));
                    },
                    "Scene \"Main\" is already unloading."},
        RefusalCase{"UnloadPersistent",
                    [](SceneLoading&, Engine& e) { Tasks::Forget(e.Unload("Persistent")); },
                    "The persistent scene cannot be unloaded."},
        RefusalCase{"RegisterTwice",
                    [](SceneLoading&, Engine& e) { e.RegisterScene("Level", [](Scene) {}); },
                    "A scene named \"Level\" is already registered."},
        RefusalCase{"RegisterPersistent",
                    [](SceneLoading&, Engine& e) { e.RegisterScene("Persistent", [](Scene) {}); },
                    "The scene name \"Persistent\" is reserved for the persistent scene."},
        RefusalCase{"CreateRootInALoadingScene",
                    [](SceneLoading&, Engine& e) {
                        Tasks::Forget(e.LoadAdditive("Level"));
                        // The lookup already finds the scene while it loads, so the refusal comes
                        // from CreateRoot and not from a missing scene.
                        e.GetScene("Level").CreateRoot("x");
                    },
                    "Scene \"Level\" is not loaded."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(SceneLoading, PersistentNodesSurviveAnUnloadAndMayBeLoadedAgain) {
    Node& kept = main.CreateRoot("Pool");
    Node& child = kept.CreateChild("Item");
    // Moves the root into the persistent scene together with its child, which is why the child
    // reports that scene below.
    kept.DontDestroyOnLoad();
    // A weak reference, because the node is destroyed with its scene and a plain reference could
    // not be asked afterwards.
    WeakRef<Node> lost = main.CreateRoot("Lost");
    EXPECT_EQ(child.GetScene(), engine.PersistentScene());
    Tasks::Forget(engine.Unload("Main"));
    Step();
    EXPECT_FALSE(lost.IsAlive());
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_EQ(engine.PersistentScene().RootNodes(), std::vector<Node*>{&kept});
    EXPECT_TRUE(engine.PersistentScene().IsLoaded());
    // Refused for a child even though it already lives in the persistent scene; the rule looks at
    // the parent and not at the scene.
    EXPECT_THROW_MESSAGE(child.DontDestroyOnLoad(), InvalidOperationException,
                         "DontDestroyOnLoad only works for root nodes: \"Item\".");
}

// Sets up each kind of scene that a single load has to clear away: "Main" is loaded, "Menu" is
// waiting to unload and "Other" is waiting to load. One Step must settle them all, end the pending
// unload normally, and leave just the new scene and the persistent one.
TEST_F(SceneLoading, LoadSingleReplacesEveryOtherSceneAndBecomesActive) {
    Load("Menu");
    Step();
    Node& kept = main.CreateRoot("Kept");
    kept.DontDestroyOnLoad();
    auto pendingMenuUnload = UnloadScene("Menu");
    engine.RegisterScene("Other", [](Scene) {});
    Load("Other");
    auto ended = std::make_shared<Ended>();
    // Written out because the Load helper makes additive requests.
    Tasks::Forget(Watch(engine.LoadSingle("Level"), "Level", ended));
    Step();
    EXPECT_TRUE(ended->done);
    EXPECT_EQ(ended->error, "");
    EXPECT_TRUE(pendingMenuUnload->done);
    EXPECT_FALSE(main.IsValid());
    EXPECT_FALSE(engine.GetScene("Other").IsValid());
    EXPECT_EQ(engine.ActiveScene(), engine.GetScene("Level"));
    std::vector<std::string> names;
    for (const Scene& scene : engine.LoadedScenes()) names.push_back(scene.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Persistent"}));
    EXPECT_TRUE(kept.IsAlive());
}

// The exception thrown in the builder becomes the error of the awaited load and does not escape
// from Step. The scene goes too, along with the node the builder had already made.
TEST_F(SceneLoading, ABuilderFailureFailsTheLoadAtTheUpdatePointAndDropsTheScene) {
    engine.RegisterScene("Broken", [this](Scene scene) {
        AddProbe(scene.CreateRoot("Half"), "half");
        throw InvalidOperationException("missing data");
    });
    auto ended = Load("Broken");
    Step();
    EXPECT_EQ(ended->error, "missing data");
    EXPECT_EQ(ended->phase, FramePhase::Update);
    EXPECT_FALSE(engine.GetScene("Broken").IsValid());
    EXPECT_TRUE(log->empty());  // the half-built part never started its lifecycle
    Load("Broken");             // may be tried again
}

// Follows the active scene as scenes go away: unloading the active "Menu" hands the role back to
// "Main", and unloading "Main" leaves none. The persistent scene never fills the gap: CreateNode
// then throws, and making that scene active by hand is refused.
TEST_F(SceneLoading, NewRootsGoToTheActiveSceneThatFollowsUnloads) {
    EXPECT_EQ(engine.CreateNode("a").GetScene(), main);
    Load("Menu");
    Step();
    engine.SetActiveScene(engine.GetScene("Menu"));
    EXPECT_EQ(engine.CreateNode("b").GetScene().Name(), "Menu");
    Tasks::Forget(engine.Unload("Menu"));
    Step();
    EXPECT_EQ(engine.ActiveScene(), main);
    Tasks::Forget(engine.Unload("Main"));
    Step();
    EXPECT_THROW_MESSAGE(engine.CreateNode("c"), InvalidOperationException,
                         "There is no active scene to create node \"c\" in.");
    EXPECT_THROW(engine.SetActiveScene(engine.PersistentScene()), ArgumentException);
}

TEST_F(SceneLoading, ANodeJoinsTheSceneOfItsNewParent) {
    Load("Menu");
    Step();
    Node& panel = *engine.GetScene("Menu").RootNodes().at(0);
    Node& moved = main.CreateRoot("Moved");
    moved.SetParent(&panel);
    EXPECT_EQ(moved.GetScene().Name(), "Menu");
    // Detaching makes the node a root of the scene it is in now. It does not return to "Main",
    // where it was created, and it is listed after the existing root.
    moved.SetParent(nullptr);
    EXPECT_EQ(moved.GetScene().Name(), "Menu");
    EXPECT_EQ(engine.GetScene("Menu").RootNodes(), (std::vector<Node*>{&panel, &moved}));
}

}  // namespace
}  // namespace Qor::Platform::Engine
