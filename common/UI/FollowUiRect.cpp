/*
 * Turns a direction and two rectangle sizes into one offset in the target's local space, then maps
 * it to a world position for this node.
 */
#include "common/UI/FollowUiRect.h"

#include <cmath>

#include "platform/core/Vector3.h"
#include "platform/engine/Node.h"

namespace Qor::UI {

void FollowUiRect::Follow() {
    Platform::UI::RectTransform* followed = target.Get();
    if (!followed) return;
    // The cutoff keeps a zero direction from being divided by its own length.
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    direction = length > 0.00001f ? Platform::Vector2{direction.x / length, direction.y / length}
                                  : Platform::Vector2{0.0f, 0.0f};
    const Platform::Vector2 targetSize = followed->Size();
    const Platform::Vector2 ownSize = Platform::UI::RectTransform::Of(GetNode()).Size();
    // With a target 200 wide, an own width of 50 and direction (1, 0), x is 100 + 25 = 125 and y
    // is 0.
    const Platform::Vector2 offset{
        targetSize.x * 0.5f * direction.x + direction.x * ownSize.x * 0.5f,
        targetSize.y * 0.5f * direction.y + direction.y * ownSize.y * 0.5f};
    GetNode().SetPosition(followed->GetNode().TransformPoint({offset.x, offset.y, 0.0f}));
}

}  // namespace Qor::UI
