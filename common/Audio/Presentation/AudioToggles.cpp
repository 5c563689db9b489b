/*
 * Ties a UI toggle to one volume of the audio controller: an arriving model sets the control once,
 * and later changes of the control are written back as 0 or 1.
 */
#include "common/Audio/Presentation/AudioToggles.h"

#include "platform/ui/Toggle.h"

namespace Qor::Audio::Presentation {

void AudioVolumeToggle::SetToggle(Platform::UI::Toggle* value) {
    toggle = value ? Platform::Engine::WeakRef<Platform::UI::Toggle>(*value)
                   : Platform::Engine::WeakRef<Platform::UI::Toggle>();
}

void AudioVolumeToggle::Reset() {
    ResetInEditor();
    SetToggle(GetComponent<Platform::UI::Toggle>());
}

void AudioVolumeToggle::OnModelChanged(const std::shared_ptr<IAudioController>& model) {
    Platform::UI::Toggle* control = toggle.Get();
    if (!control) return;
    // A volume of 0.4 shows as on and stays 0.4, because the silent setter raises no change.
    control->SetIsOnWithoutNotify(Volume(*model) > 0.0f);
    // Held weakly so that the subscription does not keep the controller alive.
    std::weak_ptr<IAudioController> weak = model;
    ModelSubscriptions().Add(control->OnValueChanged().Subscribe([this, weak](bool isOn) {
        if (const auto controller = weak.lock()) SetVolume(*controller, isOn ? 1.0f : 0.0f);
    }));
}

}  // namespace Qor::Audio::Presentation
