/*
 * Moves a camera towards a target position, limited by a dead zone and smoothed by damping. Step
 * and SnapToTarget share one path: ReadTarget obtains a usable position and Goal turns it into the
 * camera position the settings ask for. Settings pass CheckSettings before a step can use them, so
 * the arithmetic can count on finite values.
 */
#include "platform/camera/CameraFollowRig.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Camera {

namespace {

bool IsFinite(Vector2 value) noexcept { return std::isfinite(value.x) && std::isfinite(value.y); }

void CheckSettings(const CameraFollowSettings& settings) {
    // NaN fails the >= test, so the negated form rejects it along with negative values.
    if (!(settings.damping >= 0.0f) || std::isinf(settings.damping))
        throw ArgumentOutOfRangeException(
            "damping", "The damping must be a finite number that is not negative");
    if (!IsFinite(settings.deadZone) || !(settings.deadZone.x >= 0.0f) ||
        !(settings.deadZone.y >= 0.0f))
        throw ArgumentOutOfRangeException(
            "deadZone", "The dead zone must have finite sizes that are not negative");
    if (!IsFinite(settings.offset))
        throw ArgumentException("The offset must have finite coordinates", "offset");
}

// The camera coordinate that keeps `goal` within `halfZone` of it, moving `current` as little as
// possible.
double KeepInZone(double current, double goal, double halfZone) noexcept {
    // With current 0 and halfZone 2, a goal of 5 gives 3, a goal of -5 gives -3, and a goal of 1
    // leaves 0.
    if (goal > current + halfZone) return goal - halfZone;
    if (goal < current - halfZone) return goal + halfZone;
    return current;
}

}  // namespace

CameraFollowRig::CameraFollowRig(std::shared_ptr<OrthographicCamera> camera,
                                 CameraFollowSettings settings)
    : camera(std::move(camera)), settings(settings) {
    // this-> is needed: the parameter of the same name was moved from and is null by now.
    if (!this->camera) throw ArgumentNullException("camera");
    CheckSettings(settings);
}

void CameraFollowRig::SetSettings(const CameraFollowSettings& value) {
    CheckSettings(value);
    settings = value;
}

std::optional<Vector2> CameraFollowRig::ReadTarget() const {
    if (!target) return std::nullopt;
    const std::optional<Vector2> position = target();
    if (!position || !IsFinite(*position)) return std::nullopt;
    return position;
}

Vector2 CameraFollowRig::Goal(Vector2 targetPosition) const noexcept {
    const Vector2 aim{
        static_cast<float>(static_cast<double>(targetPosition.x) + settings.offset.x),
        static_cast<float>(static_cast<double>(targetPosition.y) + settings.offset.y)};
    const Vector2 current = camera->Position();
    return {static_cast<float>(KeepInZone(current.x, aim.x, settings.deadZone.x)),
            static_cast<float>(KeepInZone(current.y, aim.y, settings.deadZone.y))};
}

void CameraFollowRig::Step(float deltaTime) {
    if (!(deltaTime >= 0.0f) || std::isinf(deltaTime))
        throw ArgumentOutOfRangeException("deltaTime");
    if (const std::optional<Vector2> position = ReadTarget()) {
        // The goal already allows for the dead zone, so damping eases towards the zone's edge;
        // within the zone the goal equals the current position and nothing moves.
        const Vector2 goal = Goal(*position);
        const Vector2 current = camera->Position();
        if (settings.damping == 0.0f) {
            camera->SetPosition(goal);
        } else {
            // What remains of the distance after this step; 0 < keep <= 1.
            const double keep = std::exp(-static_cast<double>(deltaTime) / settings.damping);
            // With damping 0.25 and deltaTime 0.25, keep is about 0.37, so a camera at 0 with goal
            // 10 moves to about 6.3.
            const double x = goal.x + (static_cast<double>(current.x) - goal.x) * keep;
            const double y = goal.y + (static_cast<double>(current.y) - goal.y) * keep;
            camera->SetPosition({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    cameraUpdated.OnNext(Rx::Unit{});
}

// Skips damping but honours the dead zone, so the target may end off-centre.
bool CameraFollowRig::SnapToTarget() {
    const std::optional<Vector2> position = ReadTarget();
    if (!position) return false;
    camera->SetPosition(Goal(*position));
    return true;
}

}  // namespace Qor::Platform::Camera
