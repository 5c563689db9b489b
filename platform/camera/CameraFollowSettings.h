#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::Camera {

// How a CameraFollowRig follows its target.
struct CameraFollowSettings {
    // Seconds for the camera to close the distance to where it should be by a factor of e
    // (about 63 %): each step leaves exp(-deltaTime / damping) of the distance, so the motion
    // does not depend on the frame rate. 0 moves the camera there at once.
    float damping = 0.25f;
    // Half the width and height of a box around the camera's centre (plus offset) in which the
    // target moves without moving the camera; when the target leaves it, the camera moves just
    // far enough to bring the target back to the box's edge. {0, 0}: no dead zone.
    Vector2 deadZone{};
    // Where the camera looks relative to the target: the camera aims at target + offset.
    Vector2 offset{};
};

}  // namespace Qor::Platform::Camera
