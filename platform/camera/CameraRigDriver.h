#pragma once
#include <memory>

#include "platform/camera/CameraFollowRig.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/FrameTick.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Platform::Engine {
class Engine;
class Node;
}  // namespace Qor::Platform::Engine

namespace Qor::Platform::Camera {

// Steps `rig` once a frame as an engine phase hook, by default at the late update (after the
// components and per-frame steps of the update have moved the nodes it follows), with the frame's
// scaled or unscaled delta. The hook holds the rig weakly: once the rig is gone it does nothing.
// Disposing the returned handle stops it. An error of the rig (its target provider) is logged by
// the engine, which goes on.
Rx::Disposable DriveCameraRig(Engine::Engine& engine, std::weak_ptr<CameraFollowRig> rig,
                              Tasks::FramePhase phase = Tasks::FramePhase::LateUpdate,
                              Rx::FrameTime time = Rx::FrameTime::Scaled, int hookOrder = 0);

// A target provider that reads `node`'s world position (x and y) while the node lives, and gives
// nothing once it is destroyed.
CameraFollowRig::TargetProvider NodeTarget(const Engine::Node& node);

}  // namespace Qor::Platform::Camera
