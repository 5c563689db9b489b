/*
 * Gives scene tests an engine they step by hand, a loading controller that only pretends to load,
 * and an action queue that records what is put on it. A scene manager is built on the last two and
 * drives them, and the tests then read what they recorded. The fixture and the loading controller
 * share one log, so starts and ends of different scenes keep their order in a single list. A
 * pretended load moves on only as frames run.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/SceneManagement/ISceneLoadingController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "common/SceneManagement/Scene.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/tasks/Waits.h"

namespace Qor::SceneManagement::Testing {

using Log = std::vector<std::string>;

// A loading controller that does no engine work: each load or unload is logged ("load A",
// "unload A") and ends after `frames` frames, or fails when its scene is listed in `failing`.
// Loaded scenes are kept in a set.
class FakeSceneLoadingController final : public ISceneLoadingController {
public:
    explicit FakeSceneLoadingController(std::shared_ptr<Log> log) : log(std::move(log)) {}

    // The start is logged within the call. The frame count and the failure are also read here and
    // passed by value, so changing them later affects only work begun afterwards.
    Platform::Tasks::Task<void> LoadScene(const IScene& scene) override {
        log->push_back("load " + scene.SceneName());
        return Run(this, scene.SceneName(), true, frames, failing.contains(scene.SceneName()),
                   alive);
    }
    // Takes the same path as a load; when it fails, the scene stays in the set of loaded ones.
    Platform::Tasks::Task<void> UnloadScene(const IScene& scene) override {
        log->push_back("unload " + scene.SceneName());
        return Run(this, scene.SceneName(), false, frames, failing.contains(scene.SceneName()),
                   alive);
    }
    // Knows finished work only: a scene counts as not loaded during its load and as loaded until
    // its unload ends.
    bool IsSceneLoaded(const IScene& scene) const override {
        return loaded.contains(scene.SceneName());
    }

    // With 0 the work ends without waiting for a frame.
    int frames = 1;
    std::set<std::string> failing;
    std::set<std::string> loaded;

private:
    // Static, with the name and the settings copied into the coroutine, because it may still be
    // waiting when the controller is gone. After a wait, self may be used only once alive has been
    // checked.
    static Platform::Tasks::Task<void> Run(FakeSceneLoadingController* self, std::string name,
                                           bool load, int frames, bool fail,
                                           std::shared_ptr<bool> alive) {
        for (int i = 0; i < frames; ++i) {
            Platform::Tasks::Task<void> frame = Platform::Tasks::NextFrame();
            co_await frame;
        }
        // Comes before the set and the log are touched, so failed work leaves just its start line.
        // It uses no member, so it need not wait for the check of alive.
        if (fail) throw Platform::InvalidOperationException("boom " + name);
        // The controller may have been destroyed during the wait, and self would then dangle.
        if (!*alive) co_return;
        if (load)
            self->loaded.insert(name);
        else
            self->loaded.erase(name);
        self->log->push_back((load ? "loaded " : "unloaded ") + name);
    }

    std::shared_ptr<Log> log;
    // Each running coroutine shares ownership of this flag, so it can be read after the controller
    // is destroyed.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~FakeSceneLoadingController() override { *alive = false; }
};

// An action queue that counts what the scene manager queues on it.
class CountingActionQueue final : public ActionQueues::IActionQueue {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsRunning() override {
        return inner.IsRunning();
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsEmpty() override { return inner.IsEmpty(); }
    // The priority is noted at the call, before the work is passed on, so the list counts requests
    // and not finished work. Tasks and actions go into the same list in the order they arrive.
    Platform::Tasks::Task<void> EnqueueTask(AsyncWork work, int priority) override {
        priorities.push_back(priority);
        return inner.EnqueueTask(std::move(work), priority);
    }
    Platform::Tasks::Task<void> EnqueueAction(SyncWork work, int priority) override {
        priorities.push_back(priority);
        return inner.EnqueueAction(std::move(work), priority);
    }

    std::vector<int> priorities;

private:
    // Does the actual queueing, so the order and timing of the work are those of the sequential
    // queue.
    ActionQueues::SequentialActionQueue inner;
};

using FlagPtr = std::shared_ptr<Platform::Rx::ReactiveProperty<bool>>;

inline std::shared_ptr<Scene> MakeScene(const std::string& name, IScene::Flag flag,
                                        bool neverFullyUnload = false,
                                        bool hasOwnBackground = true) {
    return std::make_shared<Scene>(name, flag, neverFullyUnload, nullptr, nullptr,
                                   hasOwnBackground);
}

// An engine with a manual clock, a quiet log capture and an action queue.
class SceneEngineTest : public ::testing::Test {
protected:
    // A quarter is exact in binary, so adding up frame times brings no rounding error: 4 frames
    // make exactly 1.
    static constexpr float Dt = 0.25f;

    void Step(int frames = 1) { engine.RunFrames(frames, Dt); }
    // Steps until the scenes of `scenes` (a scene-management bootstrapper) have stopped loading,
    // unloading and changing pages (at most 200 frames), then 3 frames more for the background
    // ordering run.
    template <class Bootstrapper>
    void Settle(Bootstrapper& scenes) {
        // All three conditions must hold at the same check. With the 3 frames below, one call runs
        // at most 203 frames.
        engine.RunUntil(
            [&scenes] {
                auto manager = scenes.GetSceneManager();
                return !manager->IsAnySceneLoadingOrUnloading()->Value() &&
                       !manager->IsUpdatingScenesThisFrame() &&
                       !scenes.GetPageSceneController()->IsWaitingForPageChange();
            },
            Dt, 200);
        Step(3);
    }
    // Tests compare the whole list, so an unexpected further error fails them too.
    std::vector<std::string> Errors() const { return capture.Messages(Platform::LogLevel::Error); }

    // Declared first and so destroyed last, which keeps the capture in place while the engine is
    // torn down.
    Platform::LogCapture capture;
    // Must stay above the engine, whose initializer uses it.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<CountingActionQueue> queue = std::make_shared<CountingActionQueue>();
};

}  // namespace Qor::SceneManagement::Testing
