#pragma once
#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

// Keeps its node against one side of another rectangle, every frame after the updates (late
// update): Direction is normalised in place (a length of at most 0.00001 becomes (0, 0)), and the
// node is placed at the world position of the target's local point
//   (target width / 2, target height / 2) x direction + direction x (own width / 2, own height / 2)
// (z 0), measured from the target's pivot. With direction (1, 0) and both pivots centred, the node
// sits flush against the target's right edge. Nothing happens without a target.
class FollowUiRect final : public Platform::Engine::Component {
public:
    Platform::UI::RectTransform* Target() const { return target.Get(); }
    void SetTarget(Platform::UI::RectTransform* value) {
        target = value ? Platform::Engine::WeakRef<Platform::UI::RectTransform>(*value)
                       : Platform::Engine::WeakRef<Platform::UI::RectTransform>();
    }
    Platform::Vector2 Direction() const noexcept { return direction; }
    void SetDirection(Platform::Vector2 value) noexcept { direction = value; }

    // The placement step (what each late update does).
    void Follow();

protected:
    void OnLateUpdate() override { Follow(); }

private:
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target;
    Platform::Vector2 direction{1.0f, 0.0f};
};

}  // namespace Qor::UI
