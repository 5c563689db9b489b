/*
 * Drives the engine frame by frame and delivers the application events. Step advances the clocks,
 * pumps input, carries out scene operations and starts components, then takes each phase through
 * waits, streams, component methods and hooks before it frees what was destroyed. Errors from
 * input, hooks and component methods are logged at the call, so the rest of the frame still runs.
 * The constructor makes the engine its thread's current one, and the destructor unwinds scenes,
 * loop and handle in a fixed order.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Detail/Guarded.h"
#include "platform/engine/Detail/SceneOperation.h"
#include "platform/engine/Detail/SceneRecord.h"

namespace Qor::Platform::Engine {

namespace Detail {

// The phase hooks. Shared with the handles AddPhaseHook returns, which refer to it weakly.
struct HookTable {
    // One registered callback. `order` sorts it within its phase, and `id` is what its handle uses
    // to find it again.
    struct Hook {
        int order;
        std::uint64_t id;
        std::function<void(const Rx::FrameTick&)> run;
        bool dead = false;
    };

    // Each phase's list stays sorted by `order`, with equal orders in registration order; Insert
    // keeps it so.
    std::array<std::vector<Hook>, Tasks::FramePhaseCount> hooks;
    std::array<std::vector<Hook>, Tasks::FramePhaseCount> added;  // during a run of the phase
    // Index of the phase whose hooks are being called, or -1. Add and Remove hold back changes to
    // that phase's list only; other phases are edited directly.
    int running = -1;
    // One counter serves all phases and ids are not reused, so disposing an old handle cannot
    // remove a newer hook.
    std::uint64_t nextId = 1;

    static void Insert(std::vector<Hook>& into, Hook hook) {
        // upper_bound finds the first hook with a greater order, so equals keep registration
        // order: with orders 0, 0, 5, a new hook of order 0 goes to index 2.
        const auto at = std::upper_bound(into.begin(), into.end(), hook.order,
                                         [](int order, const Hook& h) { return order < h.order; });
        into.insert(at, std::move(hook));
    }

    std::uint64_t Add(int phase, int order, std::function<void(const Rx::FrameTick&)> run) {
        const std::uint64_t id = nextId++;
        Hook hook{order, id, std::move(run)};
        // Inserting into the list being run could move the callable that is executing and shift
        // the indices Run still has to visit.
        if (running == phase) {
            added[static_cast<std::size_t>(phase)].push_back(std::move(hook));
        } else {
            Insert(hooks[static_cast<std::size_t>(phase)], std::move(hook));
        }
        return id;
    }

    void Remove(int phase, std::uint64_t id) {
        // A hook added during the current run is still in `added`, so both lists are searched; the
        // first match ends the search.
        for (auto* list :
             {&hooks[static_cast<std::size_t>(phase)], &added[static_cast<std::size_t>(phase)]}) {
            const auto at = std::find_if(list->begin(), list->end(),
                                         [id](const Hook& h) { return h.id == id; });
            if (at == list->end()) continue;
            // A hook may remove itself while it runs; erasing it here would destroy the function
            // being executed.
            if (running == phase) {
                at->dead = true;  // not called again; released after the run
            } else {
                list->erase(at);
            }
            return;
        }
    }

    void Run(int phase, const Rx::FrameTick& tick) {
        auto& list = hooks[static_cast<std::size_t>(phase)];
        // Nothing can be waiting in `added` here, since that list is filled only during a run and
        // emptied at its end.
        if (list.empty()) return;
        running = phase;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Stable while the hooks run: additions wait in `added`, removals only mark.
            if (list[i].dead) continue;
            try {
                list[i].run(tick);
            } catch (...) {
                Log::Exception(std::current_exception(), "phase hook");
            }
        }
        running = -1;
        // Dead hooks go first, then the late ones are merged in the order they were added. A late
        // hook removed during the same run is dropped without ever being called.
        std::erase_if(list, [](const Hook& h) { return h.dead; });
        auto& late = added[static_cast<std::size_t>(phase)];
        for (auto& hook : late)
            if (!hook.dead) Insert(list, std::move(hook));
        late.clear();
    }
};

}  // namespace Detail

namespace {

thread_local Engine* current = nullptr;

constexpr std::array<Tasks::FramePhase, Tasks::FramePhaseCount> Phases = {
    Tasks::FramePhase::EarlyUpdate, Tasks::FramePhase::Update, Tasks::FramePhase::LateUpdate,
    Tasks::FramePhase::PostLateUpdate, Tasks::FramePhase::LastPostLateUpdate};

// A negative value turns into a huge index in the cast, so the one comparison rejects both ends of
// the range.
std::size_t IndexOf(Tasks::FramePhase phase) {
    const auto index = static_cast<std::size_t>(phase);
    if (index >= Tasks::FramePhaseCount) throw ArgumentOutOfRangeException("phase");
    return index;
}

// Depth first: a node's own components come before those of its children, and siblings follow in
// child order.
void CollectActive(const Node& node, std::vector<Component*>& out) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (component.IsActiveAndEnabled()) out.push_back(&component);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectActive(node.Child(i), out);
}

}  // namespace

// `previous` takes the old current engine before the body replaces it, so engines nest. The
// persistent scene is created as Loaded and needs no builder.
Engine::Engine(std::shared_ptr<Tasks::IRealTimeClock> realTimeClock)
    : loop(std::move(realTimeClock)),
      handle(new EngineHandle(*this)),
      previous(current),
      hooks(std::make_shared<Detail::HookTable>()),
      persistent(std::make_shared<Detail::SceneRecord>(*this, PersistentSceneName,
                                                       Detail::SceneState::Loaded, true)) {
    current = this;
}

Engine::~Engine() {
    // Set first, so a Step called from a teardown callback throws instead of running a frame on a
    // half-dismantled engine.
    shuttingDown = true;
    // Pending scene operations end canceled while everything they might touch still exists.
    std::vector<std::unique_ptr<Detail::SceneOperation>> pending = std::move(operations);
    operations.clear();
    // The operations were moved out of the member beforehand, so code that looks at `operations`
    // during the cancellation finds it empty.
    for (auto& operation : pending) operation->done.TrySetCanceled();
    pending.clear();

    // A copy, so the loop does not depend on `scenes` staying unchanged while scenes unload. The
    // persistent scene is added last and therefore outlives the others.
    std::vector<SceneRecordPtr> all = scenes;
    all.push_back(persistent);
    for (const SceneRecordPtr& scene : all) {
        if (scene->state == Detail::SceneState::Unloaded) continue;
        UnloadNow(scene);
    }
    // Destruction queued up to now has no later frame to carry it out, so it is finished here.
    ProcessDestroyQueue();
    FreeGraveyard();
    // Scene handles share these records and may outlive the engine. The pointer is cleared only
    // after teardown, which may still need it.
    for (const SceneRecordPtr& scene : all) scene->engine = nullptr;
    activeScene.reset();
    loop.Shutdown();
    if (current == this) current = previous;
    // Comes last, so the handle stays attached throughout the teardown above.
    handle->Detach();
}

Engine& Engine::Current() {
    if (current == nullptr) throw InvalidOperationException("No engine is running");
    return *current;
}

Engine* Engine::TryCurrent() noexcept { return current; }

// ---- frames ----------------------------------------------------------------------------------

void Engine::Step(float deltaTime) {
    if (inFrame) throw InvalidOperationException("Step cannot run inside a frame.");
    if (buildDepth > 0) throw InvalidOperationException("Step cannot run inside a builder.");
    if (shuttingDown) throw InvalidOperationException("The engine is shutting down.");
    // Runs before `inFrame` is set, so a rejected deltaTime leaves the engine outside a frame and
    // Step can be called again.
    loop.BeginFrame(deltaTime);
    inFrame = true;
    // Clears the flag on every way out, including an exception; otherwise each later Step would be
    // refused.
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame};

    // Built after BeginFrame so that it holds this frame's deltas; every stream and hook of the
    // frame gets the same tick.
    const Rx::FrameTick tick{loop.DeltaTime(), loop.UnscaledDeltaTime()};
    if (inputSource) {
        try {
            inputSource->Pump();
        } catch (...) {
            Log::Exception(std::current_exception(), "input");
        }
    }
    // Scenes are built before the starts run, so components of a scene loaded in this frame can be
    // started and updated in it too.
    RunSceneOperations();
    RunStarts();
    for (Tasks::FramePhase phase : Phases) RunPhase(phase, tick);
    ProcessDestroyQueue();
    FreeGraveyard();
}

void Engine::RunFrames(int count, float deltaTime) {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    for (int i = 0; i < count; ++i) Step(deltaTime);
}

// The condition is tested once more than frames are run: with maxFrames 3 it may be read four
// times, and holding after the third frame returns 3. With maxFrames 0 it is read once and no
// frame runs.
int Engine::RunUntil(const std::function<bool()>& condition, float deltaTime, int maxFrames) {
    if (!condition) throw ArgumentNullException("condition");
    int frames = 0;
    while (!condition()) {
        if (frames >= maxFrames)
            throw TimeoutException(
                Format("The condition was not met within {0} frames", maxFrames));
        Step(deltaTime);
        ++frames;
    }
    return frames;
}

void Engine::RunStarts() {
    for (std::size_t i = 0; i < pendingStart.Size(); ++i) {
        Component* component = pendingStart.At(i);
        if (component == nullptr) continue;
        pendingStart.Remove(*component);
        if (!component->enabledCalled || component->started) continue;
        // Set before the call, so an OnStart that throws is not called again and the component
        // still gets its updates.
        component->started = true;
        Detail::Guarded(*component->node, [component] { component->OnStart(); });
    }
    pendingStart.Compact();
}

void Engine::RunPhase(Tasks::FramePhase phase, const Rx::FrameTick& tick) {
    loop.RunPhase(phase);
    streams[IndexOf(phase)].Deliver(tick);
    RunComponents(phase);
    // Hooks come last, so they see what streams and components did in this phase, such as a
    // position set in OnUpdate.
    hooks->Run(static_cast<int>(phase), tick);
}

void Engine::RunComponents(Tasks::FramePhase phase) {
    // Picks the method once for the whole walk; phases without a component method return before
    // touching the list.
    void (Component::*call)() = nullptr;
    if (phase == Tasks::FramePhase::Update)
        call = &Component::OnUpdate;
    else if (phase == Tasks::FramePhase::LateUpdate)
        call = &Component::OnLateUpdate;
    else
        return;
    // Components enabled during the walk are appended past `count`; they are not started.
    const std::size_t count = active.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = active.At(i);
        // An empty slot is a component that has been removed. The `started` test keeps updates
        // from a component whose OnStart has not been called.
        if (component == nullptr || !component->started) continue;
        try {
            (component->*call)();
        } catch (...) {
            Log::Exception(std::current_exception(), component->node->Name());
        }
    }
    active.Compact();
}

// ---- streams and hooks -----------------------------------------------------------------------

Rx::IFrameTickSource& Engine::Ticks(Tasks::FramePhase phase) { return streams[IndexOf(phase)]; }

Rx::Disposable Engine::AddPhaseHook(Tasks::FramePhase phase,
                                    std::function<void(const Rx::FrameTick&)> hook, int order) {
    // The phase is checked before the hook, so a call with both wrong reports "phase".
    const auto index = static_cast<int>(IndexOf(phase));
    // An empty function would otherwise be accepted here and throw on each frame it is run.
    if (!hook) throw ArgumentNullException("hook");
    const std::uint64_t id = hooks->Add(index, order, std::move(hook));
    return Rx::Disposable::Create([table = std::weak_ptr<Detail::HookTable>(hooks), index, id] {
        if (auto owner = table.lock()) owner->Remove(index, id);
    });
}

// ---- application events ----------------------------------------------------------------------

std::vector<Component*> Engine::ActiveInHierarchyOrder() const {
    std::vector<Component*> found;
    for (const Scene& scene : LoadedScenes())
        for (Node* root : scene.RootNodes()) CollectActive(*root, found);
    return found;
}

void Engine::Quit() {
    if (quitRequested) return;
    // Set before delivery, so a Quit called from OnApplicationQuit returns at once instead of
    // delivering again.
    quitRequested = true;
    for (Component* component : ActiveInHierarchyOrder()) {
        // Tested at delivery, not when the list was gathered, so a change made by an earlier
        // handler counts.
        if (!component->enabledCalled) continue;
        Detail::Guarded(*component->node, [component] { component->OnApplicationQuit(); });
    }
}

void Engine::SetFocus(bool hasFocus) {
    if (focused == hasFocus) return;
    // Stored first, so handlers that ask HasFocus() get the new value and a repeated call with it
    // does nothing.
    focused = hasFocus;
    for (Component* component : ActiveInHierarchyOrder()) {
        if (!component->enabledCalled) continue;
        Detail::Guarded(*component->node,
                        [component, hasFocus] { component->OnApplicationFocus(hasFocus); });
    }
}

void Engine::SetPaused(bool value) {
    if (paused == value) return;
    // As with focus, the new state is visible to the handlers, and only a real change reaches
    // them: pausing twice delivers one event.
    paused = value;
    for (Component* component : ActiveInHierarchyOrder()) {
        if (!component->enabledCalled) continue;
        Detail::Guarded(*component->node,
                        [component, value] { component->OnApplicationPause(value); });
    }
}

}  // namespace Qor::Platform::Engine
