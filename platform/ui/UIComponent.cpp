/*
 * Finds the node's RectTransform on first use, adds the component to its parts and keeps the
 * pointer until OnDestroy takes the component out again.
 */
#include "platform/ui/UIComponent.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

RectTransform& UIComponent::GetRectTransform() {
    if (rect == nullptr) {
        rect = &RectTransform::Of(GetNode());
        rect->AddPart(*this);
    }
    return *rect;
}

const RectTransform& UIComponent::GetRectTransform() const {
    return const_cast<UIComponent*>(this)->GetRectTransform();
}

UISystem* UIComponent::GetUISystem() const { return UISystem::For(GetEngine()); }

// Called for its side effect, the registration with the RectTransform.
void UIComponent::OnCreate() { GetRectTransform(); }

void UIComponent::OnDestroy() {
    if (rect != nullptr) rect->RemovePart(*this);
    rect = nullptr;
}

}  // namespace Qor::Platform::UI
