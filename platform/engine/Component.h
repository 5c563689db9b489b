#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Engine {

class Engine;
class Node;

// Behaviour attached to a node (Node::AddComponent<T>). The engine calls the lifecycle methods
// below; a subclass overrides those it needs.
//
// Lifecycle, in this order:
//   OnCreate      once, the first time the node is active in the hierarchy (at once when it is
//                 when the component is added; after the builder returns when added by a scene
//                 or template builder). A component of a node that is never activated is never
//                 created, and gets no OnDestroy either.
//   OnEnable      each time the component becomes active and enabled: created, enabled flag set,
//                 node active in the hierarchy. Right after OnCreate when that holds.
//   OnStart       once, before the component's first OnUpdate: at the start step of the first
//                 frame that begins while it is active and enabled (so a component enabled during
//                 a frame starts at the next one). Skipped while it is disabled; it runs when the
//                 component is next enabled, before that update.
//   OnUpdate      each frame, at the Update phase, while active, enabled and started.
//   OnLateUpdate  each frame, at the LateUpdate phase, likewise.
//   OnDisable     each time it stops being active and enabled (its own flag cleared, its node or
//                 an ancestor deactivated), and before OnDestroy when it is destroyed enabled.
//   OnDestroy     once, when the component or its node is destroyed (at the end of the frame of
//                 the Destroy call) or its scene unloaded, if OnCreate ran.
// Application events go to components that are active and enabled: OnApplicationQuit,
// OnApplicationFocus, OnApplicationPause.
//
// Re-entrancy: a lifecycle method may change activity anywhere, its own included. In particular
// a component may be disabled inside its own OnEnable (a presenter whose first model delivery
// hides its node): it is already counted as enabled when OnEnable is called, so OnDisable runs,
// nested, and the component ends disabled. An activation that is undone while it cascades does
// not enable what it had not reached yet.
//
// Errors: an error thrown by a lifecycle method is written to the engine log (Log::Exception,
// the node's name as context) and the engine goes on.
//
// Routines: StartRoutine runs a coroutine bound to the component's enable period; the tokens
// below end it. A routine must pass the token to its waits and check it after each resume
// before it touches the component.
class Component : public EngineObject {
public:
    virtual ~Component();

    // The node the component is attached to. InvalidOperationException before it is attached
    // (inside the constructor; OnCreate is the first place to reach the node).
    Node& GetNode() const;
    Engine& GetEngine() const;

    // The component's own flag; enabling takes effect at once (OnEnable when the node is active).
    bool Enabled() const noexcept { return enabled; }
    void SetEnabled(bool value);
    // Between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const noexcept { return enabledCalled; }

    // Destroys the component at the end of the current frame (OnDisable, OnDestroy, then freed);
    // until then it stays attached and keeps running. A second call does nothing.
    void Destroy();
    bool IsDestroying() const noexcept { return destroyQueued; }

    // Look-up on the component's node: its first live component that is a T, in attach order
    // (Node::GetComponent), or null.
    template <class T>
    T* GetComponent() const {
        T* found = nullptr;
        VisitNodeComponents(&found, [](void* context, Component& component) {
            T*& match = *static_cast<T**>(context);
            match = dynamic_cast<T*>(&component);
            return match != nullptr;
        });
        return found;
    }

    // Canceled when the current enable period ends (before OnDisable runs) or at destruction; a
    // token that is already canceled when the component is not active and enabled.
    Tasks::CancellationToken DisableToken();
    // Canceled when the component is destroyed (before OnDestroy runs); already canceled after.
    Tasks::CancellationToken DestroyToken();

    // Runs `routine(args..., DisableToken())` and returns its task; the routine is stopped
    // (its token canceled) when the component is disabled or destroyed, or by StopAllRoutines.
    // A failure of the routine is written to the engine log; a cancellation is quiet.
    // InvalidOperationException "Cannot start a routine on {type} of node \"{name}\": it is not
    // active and enabled." when the component is not active and enabled.
    //
    //     Task<void> Blink(float period, CancellationToken token);   // a member coroutine
    //     StartRoutine(&Lamp::Blink, this, 0.5f);
    template <class F, class... Args>
    requires std::is_invocable_r_v<Tasks::Task<void>, F&, Args..., Tasks::CancellationToken>
        Tasks::Task<void> StartRoutine(F routine, Args... args) {
        Tasks::CancellationToken token = RoutineToken();
        Tasks::Task<void> task = std::invoke(routine, std::move(args)..., std::move(token));
        Tasks::Forget(task);
        return task;
    }

    // Cancels the routines started so far; routines started afterwards run on a new token.
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool hasFocus) { static_cast<void>(hasFocus); }
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }

private:
    friend class Engine;
    friend class Node;

    Tasks::CancellationToken RoutineToken();
    // Calls `visit(context, component)` for the live components of the node, in attach order,
    // until it returns true. InvalidOperationException before the component is attached.
    void VisitNodeComponents(void* context, bool (*visit)(void*, Component&)) const;

    Node* node = nullptr;
    bool enabled = true;
    bool created = false;        // OnCreate has run
    bool enabledCalled = false;  // between OnEnable and OnDisable
    bool started = false;        // OnStart has run
    bool destroyQueued = false;  // Destroy was called
    bool destroyed = false;      // OnDestroy has run (or the component was torn down)
    bool building = false;       // added by a builder that has not returned yet
    std::size_t activeSlot = static_cast<std::size_t>(-1);  // in the engine's update list
    std::size_t startSlot = static_cast<std::size_t>(-1);   // in the engine's start list
    std::optional<Tasks::CancellationSource> enableSource;
    std::optional<Tasks::CancellationSource> destroySource;
};

}  // namespace Qor::Platform::Engine
