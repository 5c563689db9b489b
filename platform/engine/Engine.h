#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Detail/ComponentList.h"
#include "platform/engine/Detail/PhaseStream.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IInputSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/FrameLoop.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/IRealTimeClock.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Engine {

namespace Detail {
struct SceneOperation;
struct HookTable;
}  // namespace Detail

// The headless engine: one frame loop with its clocks, the scenes with their node trees, and the
// frame order that drives components, per-frame streams, waits and the systems of other
// packages. Main thread only. While it lives it is its thread's current engine (the newest one
// when several live), which the platform's own free functions reach through Engine::Current();
// everything else is given the engine, or its Handle(), by whoever made it.
//
// One frame, Step(dt), in this order:
//   1. the clocks advance (FrameLoop::BeginFrame);
//   2. the input source is pumped;
//   3. scene loads and unloads that are due are carried out (builders run, unloaded scenes are
//      disabled and destroyed);
//   4. OnStart for every component that is active and enabled and not started yet, in the order
//      they were enabled (including those enabled by an OnStart of this step);
//   5. for each phase, EarlyUpdate, Update, LateUpdate, PostLateUpdate, LastPostLateUpdate:
//        a. the waits due at the phase resume, in registration order (at EarlyUpdate the work
//           posted to the main-thread dispatcher runs first; at Update the scene operations
//           finished in step 3 complete);
//        b. the phase's per-frame subscriptions, in subscription order;
//        c. the components' method of the phase, in the order they were enabled: OnUpdate at
//           Update, OnLateUpdate at LateUpdate; the other phases have no component method;
//        d. the phase hooks (AddPhaseHook), by order, then registration;
//   6. the nodes and components destroyed during the frame are torn down and freed.
// A component enabled during steps 5a-5d gets no update before the next frame's step 4.
//
// Shutdown (the destructor): pending scene operations end canceled, every scene is torn down
// (OnDisable, OnDestroy), then the frame loop shuts down, ending every pending wait canceled.
class Engine {
public:
    // Without a clock, real time comes from std::chrono::steady_clock.
    explicit Engine(std::shared_ptr<Tasks::IRealTimeClock> realTimeClock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's current engine; InvalidOperationException "No engine is running" when none.
    static Engine& Current();
    static Engine* TryCurrent() noexcept;

    // --- Frames ---
    // One frame (see above). `deltaTime` must be finite and not negative
    // (ArgumentOutOfRangeException); InvalidOperationException "Step cannot run inside a frame."
    // when called from inside a frame.
    void Step(float deltaTime);
    void RunFrames(int count, float deltaTime = 1.0f / 60.0f);
    // Steps until `condition` holds (checked before each frame; 0 frames when it already does)
    // and returns how many frames ran. TimeoutException "The condition was not met within {0}
    // frames" when it still does not hold after `maxFrames` frames.
    int RunUntil(const std::function<bool()>& condition, float deltaTime = 1.0f / 60.0f,
                 int maxFrames = 10000);
    bool IsInFrame() const noexcept { return inFrame; }

    Clock GetClock() noexcept { return Clock(loop); }
    Tasks::FrameLoop& Loop() noexcept { return loop; }

    // The engine's shared handle (the same one for the engine's whole life): its frame source for
    // objects that are not engine objects, which reads empty once the engine is destroyed.
    const std::shared_ptr<EngineHandle>& Handle() const noexcept { return handle; }

    // Recorded for the platform runner: frames per second the desktop aims at (-1: the
    // platform's default) and the screen-sleep timeout in seconds (NeverSleep, SystemSetting).
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    int TargetFrameRate() const noexcept { return targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) noexcept { targetFrameRate = framesPerSecond; }
    int SleepTimeout() const noexcept { return sleepTimeout; }
    void SetSleepTimeout(int seconds) noexcept { sleepTimeout = seconds; }

    // The source pumped at step 2 of each frame; null for none.
    void SetInputSource(std::shared_ptr<IInputSource> source) { inputSource = std::move(source); }
    const std::shared_ptr<IInputSource>& InputSource() const noexcept { return inputSource; }

    // --- Per-frame streams and hooks ---
    // The tick source of a phase (for Rx::Interval and Rx::Sample over seconds): its stream
    // delivers the frame's deltas once per frame at step 5b of that phase. A subscriber's error is
    // logged and the others still run; disposing a subscription during a delivery is safe.
    Rx::IFrameTickSource& Ticks(Tasks::FramePhase phase);
    Rx::Observable<Rx::FrameTick> EveryFrame(Tasks::FramePhase phase) {
        return Ticks(phase).EveryFrame();
    }
    Rx::Observable<Rx::FrameTick> EveryUpdate() { return EveryFrame(Tasks::FramePhase::Update); }
    Rx::Observable<Rx::FrameTick> EveryLateUpdate() {
        return EveryFrame(Tasks::FramePhase::LateUpdate);
    }
    Rx::Observable<Rx::FrameTick> EveryEndOfFrame() {
        return EveryFrame(Tasks::FramePhase::LastPostLateUpdate);
    }

    // Runs `hook` once per frame at step 5d of `phase`, after that phase's components: how other
    // packages' systems (tweens, audio, physics, the UI kit) are stepped without the engine
    // knowing them. Hooks run by ascending `order`, then in registration order; one added to a
    // phase while that phase's hooks run starts next frame; disposing the handle removes it (at
    // once, also during a run).
    // An error thrown by a hook is logged and the others still run.
    Rx::Disposable AddPhaseHook(Tasks::FramePhase phase,
                                std::function<void(const Rx::FrameTick&)> hook, int order = 0);

    // --- Application events ---
    // Delivered at once to every component that is active and enabled, scene by scene
    // (LoadedScenes order), in hierarchy order. Quit delivers OnApplicationQuit once and records
    // the request (the platform runner stops and destroys the engine); later calls do nothing.
    // Focus and pause deliver only a change.
    void Quit();
    bool IsQuitRequested() const noexcept { return quitRequested; }
    void SetFocus(bool hasFocus);
    bool HasFocus() const noexcept { return focused; }
    void SetPaused(bool paused);
    bool IsPaused() const noexcept { return paused; }

    // --- Nodes ---
    // A new active root node of the active scene (of `scene`), last among its roots.
    // InvalidOperationException "There is no active scene to create node \"{0}\" in." when no
    // scene is loaded.
    Node& CreateNode(std::string name);
    Node& CreateNode(std::string name, const Scene& scene);

    // --- Scenes ---
    // Registers the builder of a scene name. ArgumentException (parameter "name") for an empty
    // name, the persistent scene's name, or a name already registered.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsSceneRegistered(std::string_view name) const;

    // Loads a registered scene beside the loaded ones. The scene is valid (and not loaded) at
    // once; its builder runs at step 3 of the frame SceneLoadFrames() frames later (at least the
    // next frame), and the task completes at that frame's Update point. A builder's error fails
    // the task (at the same point) and the scene is dropped.
    //   ArgumentException "Scene \"{0}\" is not registered." (parameter "name");
    //   InvalidOperationException "Scene \"{0}\" is already loading." / "... is already loaded."
    Tasks::Task<void> LoadAdditive(std::string name);
    // As LoadAdditive, and when the load is carried out every other scene (the persistent one
    // aside) is unloaded first, pending loads of other scenes end canceled, and the new scene
    // becomes the active one.
    Tasks::Task<void> LoadSingle(std::string name);
    // Unloads a loaded scene: it stays loaded until step 3 of the frame SceneLoadFrames() frames
    // later, when its nodes are disabled and destroyed (in hierarchy order) and it becomes
    // invalid; the task completes at that frame's Update point. Nodes moved to the persistent
    // scene are not touched.
    //   InvalidOperationException "Scene \"{0}\" is not loaded." (also for an unknown name),
    //   "Scene \"{0}\" is still loading.", "Scene \"{0}\" is already unloading.",
    //   "The persistent scene cannot be unloaded."
    Tasks::Task<void> Unload(std::string name);

    // An empty scene, loaded at once (no builder; it need not be registered). Errors as
    // LoadAdditive for a name that is loading or loaded; ArgumentException for an empty name or
    // the persistent scene's name.
    Scene CreateScene(std::string name);

    // The valid scene of that name (loading, loaded or unloading), or an invalid handle.
    Scene GetScene(std::string_view name) const;
    // Loaded scenes in load order, the persistent scene last.
    std::vector<Scene> LoadedScenes() const;
    Scene PersistentScene() const;
    // Where CreateNode puts new roots: the first scene loaded, until SetActiveScene or
    // LoadSingle chooses another; when it unloads, the first loaded scene left.
    Scene ActiveScene() const;
    // ArgumentException (parameter "scene") for a scene that is not loaded or is the persistent
    // one.
    void SetActiveScene(const Scene& scene);

    // Test setting: how many frames a load or unload takes (1 by default, at least 1:
    // ArgumentOutOfRangeException "frames" otherwise). Applies to operations requested later.
    void SetSceneLoadFrames(int frames);
    int SceneLoadFrames() const noexcept { return sceneLoadFrames; }

private:
    friend class Node;
    friend class Component;
    friend class Template;
    friend class Scene;

    using SceneRecordPtr = std::shared_ptr<Detail::SceneRecord>;

    // Lifecycle (Lifecycle.cpp).
    void Reconcile(Component& component);
    void ReconcileTree(Node& top);
    void Deactivate(Component& component);
    void Attach(Node& node, std::unique_ptr<Component> component);
    static void RefreshActivity(Node& node) noexcept;
    void BeginBuild() noexcept { ++buildDepth; }
    void EndBuild(const std::vector<Node*>& tops);
    void AbortBuild(const std::vector<Node*>& tops);

    // Destruction (Lifecycle.cpp).
    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);
    void TearDown(const std::vector<Node*>& tops);
    void Bury(Node& node);
    void Sweep(Node& node) noexcept;
    void DestroyComponentNow(Component& component);
    void ProcessDestroyQueue();
    void FreeGraveyard() noexcept;

    // Frame steps.
    void RunStarts();
    void RunPhase(Tasks::FramePhase phase, const Rx::FrameTick& tick);
    void RunComponents(Tasks::FramePhase phase);
    std::vector<Component*> ActiveInHierarchyOrder() const;

    // Scenes (Scenes.cpp).
    SceneRecordPtr FindScene(std::string_view name) const;
    void CheckCanLoad(const std::string& name) const;
    void CheckRunning() const;
    Tasks::Task<void> Request(int kind, SceneRecordPtr scene);
    // The checks and the new loading scene of LoadAdditive and LoadSingle, then Request.
    Tasks::Task<void> RequestLoad(int kind, std::string name);
    void RunSceneOperations();
    void BuildScene(Detail::SceneOperation& operation);
    void UnloadNow(const SceneRecordPtr& scene);
    void DropScene(const SceneRecordPtr& scene);
    Node& CreateRoot(Detail::SceneRecord& scene, std::string name);
    static Tasks::Task<void> FinishAtUpdate(Tasks::Task<void> work, Tasks::FrameLoop* loop);

    Tasks::FrameLoop loop;
    std::shared_ptr<EngineHandle> handle;
    Engine* previous = nullptr;
    bool inFrame = false;
    bool shuttingDown = false;
    int targetFrameRate = -1;
    int sleepTimeout = SystemSetting;
    std::shared_ptr<IInputSource> inputSource;

    std::array<Detail::PhaseStream, Tasks::FramePhaseCount> streams;
    std::shared_ptr<Detail::HookTable> hooks;

    Detail::ComponentList<&Component::activeSlot> active;  // enable order
    Detail::ComponentList<&Component::startSlot> pendingStart;
    int componentWalks = 0;

    int buildDepth = 0;
    std::vector<Component*> building;

    struct Doomed {
        Node* node = nullptr;
        Component* component = nullptr;
    };
    std::vector<Doomed> destroyQueue;
    std::vector<std::unique_ptr<Node>> deadNodes;
    std::vector<std::unique_ptr<Component>> deadComponents;

    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<SceneRecordPtr> scenes;  // valid scenes in request order, the persistent aside
    SceneRecordPtr persistent;
    SceneRecordPtr activeScene;
    std::vector<std::unique_ptr<Detail::SceneOperation>> operations;
    int sceneLoadFrames = 1;

    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
};

}  // namespace Qor::Platform::Engine
