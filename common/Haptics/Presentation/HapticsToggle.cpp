/*
 * Copies the setting into the toggle when a model arrives, then passes the user's changes back to
 * the controller.
 */
#include "common/Haptics/Presentation/HapticsToggle.h"

#include "platform/ui/Toggle.h"

namespace Qor::Haptics::Presentation {

void HapticsToggle::SetToggle(Platform::UI::Toggle* value) {
    toggle = value ? Platform::Engine::WeakRef<Platform::UI::Toggle>(*value)
                   : Platform::Engine::WeakRef<Platform::UI::Toggle>();
}

void HapticsToggle::Reset() {
    ResetInEditor();
    SetToggle(GetComponent<Platform::UI::Toggle>());
}

void HapticsToggle::OnModelChanged(const std::shared_ptr<IHapticsEnabledController>& model) {
    Platform::UI::Toggle* control = toggle.Get();
    if (!control) return;
    // Set silently and before subscribing, so the initial copy is not written back as a user
    // change.
    control->SetIsOnWithoutNotify(model->HapticsEnabled().Value());
    // The handler holds the controller weakly, so the subscription does not keep it alive.
    std::weak_ptr<IHapticsEnabledController> weak = model;
    ModelSubscriptions().Add(control->OnValueChanged().Subscribe([weak](bool isOn) {
        if (const auto controller = weak.lock()) controller->SetEnabled(isOn);
    }));
}

}  // namespace Qor::Haptics::Presentation
