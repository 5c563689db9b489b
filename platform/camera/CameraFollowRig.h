#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/camera/CameraFollowSettings.h"
#include "platform/camera/OrthographicCamera.h"
#include "platform/core/Vector2.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::Camera {

// Moves a camera after a target, once a frame, and tells the world it has done so.
//
// The target is a provider of a world position (the engine gives one that reads a node's world
// position through a weak handle). It is asked once per Step; when it gives nothing (its object
// is gone) or a position that is not finite, the camera stays where it is for that step.
//
// Step(deltaTime), called by the rig's owner once a frame after everything that moves targets
// has run (the engine's late update): reads the target, moves the camera by the settings (dead
// zone, then damping), then raises CameraUpdated exactly once, also when the camera did not move
// or there is no target, so layers that follow the camera (parallax) update once a frame after
// it. CameraUpdated is delivered synchronously, in subscription order, with the camera already
// in its new place; it carries no value (read the camera).
//
// SnapToTarget puts the camera where the settings would finally bring it, at once (for the first
// frame of a level); it raises nothing, the next Step does.
//
// Errors: deltaTime must be finite and not negative (ArgumentOutOfRangeException, parameter
// "deltaTime"); settings are checked when given (ArgumentOutOfRangeException "The damping must be
// a finite number that is not negative", parameter "damping"; "The dead zone must have finite
// sizes that are not negative", parameter "deadZone"; ArgumentException "The offset must have
// finite coordinates", parameter "offset"). An error thrown by the provider reaches the caller
// of Step; the camera is then unchanged and nothing is raised. Main thread only.
class CameraFollowRig {
public:
    using TargetProvider = std::function<std::optional<Vector2>()>;

    // `camera` must not be null (ArgumentNullException "camera"); the rig shares it.
    explicit CameraFollowRig(std::shared_ptr<OrthographicCamera> camera,
                             CameraFollowSettings settings = {});
    CameraFollowRig(const CameraFollowRig&) = delete;
    CameraFollowRig& operator=(const CameraFollowRig&) = delete;

    const std::shared_ptr<OrthographicCamera>& Camera() const noexcept { return camera; }

    // Follows `provider` from the next Step on; an empty function stops following.
    void SetTarget(TargetProvider provider) { target = std::move(provider); }
    void ClearTarget() noexcept { target = nullptr; }
    bool HasTarget() const noexcept { return static_cast<bool>(target); }

    const CameraFollowSettings& Settings() const noexcept { return settings; }
    void SetSettings(const CameraFollowSettings& value);

    void Step(float deltaTime);
    // Returns whether there was a target position to snap to.
    bool SnapToTarget();

    Rx::IObservable<Rx::Unit>& CameraUpdated() noexcept { return cameraUpdated; }

private:
    std::optional<Vector2> ReadTarget() const;
    Vector2 Goal(Vector2 targetPosition) const noexcept;

    std::shared_ptr<OrthographicCamera> camera;
    CameraFollowSettings settings;
    TargetProvider target;
    Rx::Subject<Rx::Unit> cameraUpdated;
};

}  // namespace Qor::Platform::Camera
