#pragma once
#include "platform/core/Color.h"

namespace Qor::Platform::World {

// The drawn skeleton of a SkeletonAnimation: its own scale, applied to the whole drawing before
// the node's transform (a negative ScaleX mirrors it left to right, the way a unit turns to face
// the other way), and a colour that multiplies every colour of the drawing.
class Skeleton {
public:
    float ScaleX() const noexcept { return scaleX; }
    void SetScaleX(float value) noexcept { scaleX = value; }
    float ScaleY() const noexcept { return scaleY; }
    void SetScaleY(float value) noexcept { scaleY = value; }
    // True while the drawing is mirrored by the skeleton's own scale.
    bool IsFlippedX() const noexcept { return scaleX < 0.0f; }

    const Color& GetColor() const noexcept { return color; }
    void SetColor(const Color& value) noexcept { color = value; }

private:
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Color color = Color::White;
};

}  // namespace Qor::Platform::World
