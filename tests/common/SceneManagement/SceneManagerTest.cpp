/*
 * Checks how the scene manager loads and unloads scenes to match their flags. A flag change puts
 * an update on the action queue, and the update starts the needed work through the fake loading
 * controller, which logs its start and end. Tests change a flag, step frames and compare the log,
 * the events, the queued priorities and the busy state. The number of frames matters, because a
 * load or unload takes frames of its own after the update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/QorSceneManager.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"

namespace Qor::SceneManagement {
namespace {

using Testing::FlagPtr;
using Testing::Log;
using Testing::MakeScene;

FlagPtr Flag(bool value) { return std::make_shared<Platform::Rx::ReactiveProperty<bool>>(value); }

class SceneManagerTest : public Testing::SceneEngineTest {
protected:
    std::shared_ptr<Testing::FakeSceneLoadingController> loader =
        std::make_shared<Testing::FakeSceneLoadingController>(log);
    // A and Overlay start out wanted and B does not, so the first update has two scenes to load.
    FlagPtr a = Flag(true), b = Flag(false), overlay = Flag(true);
    std::shared_ptr<Scene> sceneA = MakeScene("A", a), sceneB = MakeScene("B", b),
                           sceneOverlay = MakeScene("Overlay", overlay);
    // Must stay below the loader and the scenes, since members are built in the order of
    // declaration and this one uses them.
    std::shared_ptr<QorSceneManager> manager = std::make_shared<QorSceneManager>(
        QorSceneManager::Scenes{sceneA, sceneB, sceneOverlay}, loader, queue);
    Log events;

    // Called by the tests themselves, so that one can prepare the loader first, as the failing
    // load does. Subscribing comes before Initialize so that no early event is missed.
    void Start() {
        loadedSubscription =
            manager->OnSceneLoaded().Subscribe([this](const std::shared_ptr<IScene>& s) {
                events.push_back("loaded " + s->SceneName());
            });
        unloadedSubscription =
            manager->OnSceneUnloaded().Subscribe([this](const std::shared_ptr<IScene>& s) {
                events.push_back("unloaded " + s->SceneName());
            });
        manager->Initialize();
    }
    bool Busy() const { return manager->IsAnySceneLoadingOrUnloading()->Value(); }

    Platform::Rx::Disposable loadedSubscription, unloadedSubscription;
};

TEST_F(SceneManagerTest, TheFirstUpdateLoadsEveryWantedSceneInOnePass) {
    Start();
    EXPECT_EQ(queue->priorities, (std::vector<int>{1000}));  // one update for three reports
    EXPECT_FALSE(Busy());
    Step();  // the update runs at the end of this frame
    EXPECT_EQ(*log, (Log{"load A", "load Overlay"}));
    EXPECT_TRUE(Busy());
    Step(2);
    EXPECT_EQ(events, (Log{"loaded A", "loaded Overlay"}));
    EXPECT_FALSE(Busy());
    EXPECT_EQ(queue->priorities.size(), 1u);  // the constant flags queue nothing more
}

TEST_F(SceneManagerTest, FlagChangesBeforeTheUpdateQueueOneUpdateThatReadsTheLastValues) {
    Start();
    Step(3);
    log->clear();
    b->Set(true);
    b->Set(false);
    a->Set(false);
    a->Set(true);
    // The first 1000 comes from Start and the second from b turning true; the later changes find
    // an update already waiting. Both flags end where they began, so that update has nothing to
    // start.
    EXPECT_EQ(queue->priorities, (std::vector<int>{1000, 1000}));
    Step(3);
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(Busy());
}

TEST_F(SceneManagerTest, BusyWhileAnUpdateWaitsForTheEndOfTheFrameEvenWithNothingToDo) {
    Start();
    Step(3);
    b->Set(true);
    b->Set(false);
    // The update starts when the queue resolves at the post-late-update point.
    bool busyAtLastPoint = false;
    // Works on parameters, which are copied into the coroutine, and not on captures. The bool it
    // points to is a local of the test and is still alive when the single Step below lets the
    // coroutine finish.
    auto watch = [](std::shared_ptr<QorSceneManager> watched,
                    bool* seen) -> Platform::Tasks::Task<void> {
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
        *seen = watched->IsAnySceneLoadingOrUnloading()->Value();
    };
    Platform::Tasks::Forget(watch(manager, &busyAtLastPoint));
    Step();
    EXPECT_TRUE(busyAtLastPoint);
    EXPECT_FALSE(Busy());
}

TEST_F(SceneManagerTest, AFlagTurnedFalseDuringTheLoadUnloadsTheSceneAfterItsLoadEnds) {
    Start();
    Step();  // "load A" started
    // The running load is not cut short: in the log, A finishes loading before its unload begins.
    a->Set(false);
    Step(4);
    EXPECT_EQ(*log, (Log{"load A", "load Overlay", "loaded A", "loaded Overlay", "unload A",
                         "unloaded A"}));
    EXPECT_EQ(events, (Log{"loaded A", "loaded Overlay", "unloaded A"}));
    EXPECT_FALSE(loader->loaded.contains("A"));
}

TEST_F(SceneManagerTest, AFlagTurnedTrueDuringTheUnloadLoadsTheSceneAgainAfterIt) {
    Start();
    Step(3);
    log->clear();
    // A longer unload leaves frames in which the flag can turn true again before it ends.
    loader->frames = 3;
    a->Set(false);
    Step();  // "unload A" started
    a->Set(true);
    // Enough for the rest of the unload, the update after it and 3 frames of loading.
    Step(10);
    EXPECT_EQ(*log, (Log{"unload A", "unloaded A", "load A", "loaded A"}));
    EXPECT_TRUE(loader->loaded.contains("A"));
    EXPECT_FALSE(Busy());
}

TEST_F(SceneManagerTest, AFailedLoadIsLoggedAndBlocksNothing) {
    // Set before Start, because the loader looks up failures at the moment a load begins.
    loader->failing = {"A"};
    Start();
    Step(3);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Scene A failed to load: boom A"}));
    EXPECT_EQ(events, (Log{"loaded Overlay"}));
    EXPECT_FALSE(manager->IsLoading("A"));
    EXPECT_FALSE(Busy());
    // A is still wanted and not loaded, so with the failure lifted it only takes another update,
    // which the change of b brings about.
    loader->failing.clear();
    b->Set(true);  // the next update retries A
    Step(3);
    EXPECT_TRUE(loader->loaded.contains("A"));
    EXPECT_TRUE(loader->loaded.contains("B"));
}

TEST_F(SceneManagerTest, AFailedUnloadIsLoggedAndBlocksNothing) {
    Start();
    Step(3);
    loader->failing = {"A"};
    a->Set(false);
    Step(3);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Scene A failed to unload: boom A"}));
    EXPECT_FALSE(manager->IsUnloading("A"));
    EXPECT_FALSE(Busy());
    // The loader still lists A as failing, so B loading now shows that one failure does not hold
    // up another scene.
    b->Set(true);
    Step(3);
    EXPECT_TRUE(loader->loaded.contains("B"));
}

TEST_F(SceneManagerTest, DisposeStopsFollowingTheFlags) {
    Start();
    Step(3);
    log->clear();
    manager->Dispose();
    // B is not loaded, so a manager that still followed the flags would log load B.
    b->Set(true);
    Step(3);
    EXPECT_TRUE(log->empty());
}

TEST_F(SceneManagerTest, WithoutFlagsTheFirstUpdateStartsDirectly) {
    // With no scenes there is no flag whose report could queue an update, so Initialize starts it
    // without the queue. The manager is busy from then on and idle again after one frame.
    auto lone = std::make_shared<QorSceneManager>(QorSceneManager::Scenes{}, loader, queue);
    lone->Initialize();
    EXPECT_TRUE(queue->priorities.empty());
    EXPECT_TRUE(lone->IsAnySceneLoadingOrUnloading()->Value());
    Step();
    EXPECT_FALSE(lone->IsAnySceneLoadingOrUnloading()->Value());
}

}  // namespace
}  // namespace Qor::SceneManagement
