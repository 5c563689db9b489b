/*
 * Holds a camera's position, half-height and screen size, and derives its measures and conversions
 * from them on demand, so nothing cached can go stale. The vertical axis sets the scale: screen
 * height against twice the orthographic size gives the pixels per unit used for both axes. The
 * setters check before they assign, which keeps the divisors above zero.
 */
#include "platform/camera/OrthographicCamera.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Camera {

namespace {

void CheckPosition(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentException("The camera position must have finite coordinates", "position");
}

void CheckOrthographicSize(float value) {
    // NaN fails the comparison and is rejected here; zero would make PixelsPerUnit divide by zero.
    if (!(value > 0.0f) || std::isinf(value))
        throw ArgumentOutOfRangeException("orthographicSize",
                                          "The orthographic size must be a finite number above 0");
}

void CheckScreen(ScreenSize value) {
    if (value.width < 1 || value.height < 1)
        throw ArgumentOutOfRangeException("screen", "The screen must be at least 1 x 1 pixels");
}

}  // namespace

OrthographicCamera::OrthographicCamera(float orthographicSize, ScreenSize screen, Vector2 position)
    : position(position), orthographicSize(orthographicSize), screen(screen) {
    CheckOrthographicSize(orthographicSize);
    CheckScreen(screen);
    CheckPosition(position);
}

void OrthographicCamera::SetPosition(Vector2 value) {
    CheckPosition(value);
    position = value;
}

void OrthographicCamera::SetOrthographicSize(float value) {
    CheckOrthographicSize(value);
    orthographicSize = value;
}

void OrthographicCamera::SetScreenSize(ScreenSize value) {
    CheckScreen(value);
    screen = value;
}

float OrthographicCamera::Aspect() const noexcept {
    return static_cast<float>(static_cast<double>(screen.width) /
                              static_cast<double>(screen.height));
}

Vector2 OrthographicCamera::VisibleSize() const noexcept {
    const double height = 2.0 * static_cast<double>(orthographicSize);
    // A 540 x 960 screen at size 5 shows 10 units of height and 10 * 540 / 960 = 5.625 of width.
    const double width =
        height * static_cast<double>(screen.width) / static_cast<double>(screen.height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float OrthographicCamera::PixelsPerUnit() const noexcept {
    return static_cast<float>(static_cast<double>(screen.height) /
                              (2.0 * static_cast<double>(orthographicSize)));
}

Vector2 OrthographicCamera::ScreenToWorld(Vector2 screenPoint) const noexcept {
    const double unitsPerPixel =
        2.0 * static_cast<double>(orthographicSize) / static_cast<double>(screen.height);
    const double fromCentreX = static_cast<double>(screenPoint.x) - 0.5 * screen.width;
    // The subtraction is reversed against x because screen y grows downwards: on a 960 pixel high
    // screen, y 0 gives +480, which at size 5 lands 5 units above the camera.
    const double fromCentreY = 0.5 * screen.height - static_cast<double>(screenPoint.y);
    return {static_cast<float>(static_cast<double>(position.x) + fromCentreX * unitsPerPixel),
            static_cast<float>(static_cast<double>(position.y) + fromCentreY * unitsPerPixel)};
}

Vector2 OrthographicCamera::WorldToScreen(Vector2 worldPoint) const noexcept {
    const double pixelsPerUnit =
        static_cast<double>(screen.height) / (2.0 * static_cast<double>(orthographicSize));
    const double dx = static_cast<double>(worldPoint.x) - static_cast<double>(position.x);
    const double dy = static_cast<double>(worldPoint.y) - static_cast<double>(position.y);
    // At 96 pixels per unit on a 540 x 960 screen, an offset of (1, 1) maps to (366, 384); the
    // minus for y mirrors the flip in ScreenToWorld.
    return {static_cast<float>(0.5 * screen.width + dx * pixelsPerUnit),
            static_cast<float>(0.5 * screen.height - dy * pixelsPerUnit)};
}

}  // namespace Qor::Platform::Camera
