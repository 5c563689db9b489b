#pragma once
#include "platform/camera/ScreenSize.h"
#include "platform/core/Vector2.h"

namespace Qor::Platform::Camera {

// How a camera projects the world onto the screen. Only the orthographic projection is drawn and
// converted; the kind is kept so that what relies on it can refuse the others.
enum class CameraProjection { Orthographic, Perspective };

// A 2D camera looking straight at the world plane, without rotation.
//
// Position is the world point at the centre of the screen. OrthographicSize is half the visible
// height in world units; the visible width follows from the screen's aspect (width / height), so
// a taller screen shows less of the world's width, never less of its height.
//
// Coordinates. Screen points are in pixels with the origin at the top-left corner and y growing
// downwards, as the window system reports pointers; (0, 0) is the top-left corner of the screen
// and (width, height) its bottom-right corner, so a pixel's centre is at its index + 0.5. World
// points have y growing upwards. The screen's centre maps to Position, the top edge to
// Position.y + OrthographicSize and the bottom edge to Position.y - OrthographicSize.
// ScreenToWorld and WorldToScreen are inverse maps, computed in double precision and rounded to
// float once, so a round trip lands within float rounding of where it started. Points off the
// screen convert by the same linear rule.
//
// Checks: the position must have finite coordinates (ArgumentException "The camera position must
// have finite coordinates", parameter "position"); the orthographic size must be finite and above
// 0 (ArgumentOutOfRangeException "The orthographic size must be a finite number above 0",
// parameter "orthographicSize"); the screen must be at least one pixel each way
// (ArgumentOutOfRangeException "The screen must be at least 1 x 1 pixels", parameter "screen").
// A refused value changes nothing.
//
// Projection: Orthographic at first. Setting another kind only records it (the camera keeps
// drawing and converting orthographically); users that place things by the orthographic rule,
// such as tooltips, check IsOrthographic and refuse the others.
class OrthographicCamera {
public:
    static constexpr float DefaultOrthographicSize = 5.0f;

    explicit OrthographicCamera(float orthographicSize = DefaultOrthographicSize,
                                ScreenSize screen = {540, 960}, Vector2 position = {});

    Vector2 Position() const noexcept { return position; }
    void SetPosition(Vector2 value);
    float OrthographicSize() const noexcept { return orthographicSize; }
    void SetOrthographicSize(float value);
    ScreenSize Screen() const noexcept { return screen; }
    void SetScreenSize(ScreenSize value);
    CameraProjection Projection() const noexcept { return projection; }
    void SetProjection(CameraProjection value) noexcept { projection = value; }
    bool IsOrthographic() const noexcept { return projection == CameraProjection::Orthographic; }

    // Width / height of the screen.
    float Aspect() const noexcept;
    // The visible world extent: 2 x OrthographicSize high, that times Aspect wide.
    Vector2 VisibleSize() const noexcept;
    // Screen pixels per world unit (the same on both axes).
    float PixelsPerUnit() const noexcept;

    Vector2 ScreenToWorld(Vector2 screenPoint) const noexcept;
    Vector2 WorldToScreen(Vector2 worldPoint) const noexcept;

private:
    Vector2 position;
    float orthographicSize;
    ScreenSize screen;
    CameraProjection projection = CameraProjection::Orthographic;
};

}  // namespace Qor::Platform::Camera
