#pragma once
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Settings for a whole subtree, multiplied down the tree while the group is enabled: the alpha
// of everything drawn below (groups nest by multiplication; drawn clamped to 0..1), whether
// selectables below are interactable (false anywhere above makes them disabled), and whether the
// elements below can be hit by the pointer (false anywhere above lets the pointer through them).
class CanvasGroup final : public UIComponent {
public:
    float Alpha() const noexcept { return alpha; }
    void SetAlpha(float value) noexcept { alpha = value; }
    bool Interactable() const noexcept { return interactable; }
    void SetInteractable(bool value) noexcept { interactable = value; }
    bool BlocksRaycasts() const noexcept { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { blocksRaycasts = value; }

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Qor::Platform::UI
