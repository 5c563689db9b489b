#pragma once
#include "platform/engine/Component.h"

namespace Qor::Platform::UI {

class RectTransform;
class UISystem;

// The base of the UI kit's components: each belongs to the RectTransform of its node (one is
// added when the node has none) and is known to it from OnCreate to OnDestroy, which is how the
// UI system finds graphics, masks, groups, canvases and layout parts without searching.
//
// A subclass that overrides OnCreate or OnDestroy calls the base first (OnCreate) or last
// (OnDestroy); without it the component is never found by the UI system.
class UIComponent : public Engine::Component {
public:
    // The node's RectTransform (added when there is none, also after it was destroyed).
    RectTransform& GetRectTransform();
    const RectTransform& GetRectTransform() const;

    // The UI system of the component's engine, or null when none runs.
    UISystem* GetUISystem() const;

protected:
    UIComponent() = default;

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    RectTransform* rect = nullptr;
};

}  // namespace Qor::Platform::UI
