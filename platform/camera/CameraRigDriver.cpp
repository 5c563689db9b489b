/*
 * Connects a follow rig to the engine: a phase hook steps the rig, and a node-reading provider
 * supplies the position it follows. Both lambdas capture weak handles, so neither keeps its object
 * alive.
 */
#include "platform/camera/CameraRigDriver.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Platform::Camera {

Rx::Disposable DriveCameraRig(Engine::Engine& engine, std::weak_ptr<CameraFollowRig> rig,
                              Tasks::FramePhase phase, Rx::FrameTime time, int hookOrder) {
    return engine.AddPhaseHook(
        phase,
        [rig = std::move(rig), time](const Rx::FrameTick& tick) {
            // lock keeps the rig alive until Step returns, even if its last owner lets go
            // meanwhile.
            if (const auto live = rig.lock())
                live->Step(time == Rx::FrameTime::Scaled ? tick.deltaTime : tick.unscaledDeltaTime);
        },
        hookOrder);
}

CameraFollowRig::TargetProvider NodeTarget(const Engine::Node& node) {
    return [handle = Engine::WeakRef<const Engine::Node>(node)]() -> std::optional<Vector2> {
        const Engine::Node* live = handle.Get();
        if (live == nullptr) return std::nullopt;
        return live->Position().ToVector2();
    };
}

}  // namespace Qor::Platform::Camera
