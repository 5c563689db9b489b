#pragma once
#include <memory>

#include "common/Audio/IAudioController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Platform::UI {
class Toggle;
}

namespace Qor::Audio::Presentation {

// An on/off control of one player volume. When a model arrives the control is set on when that
// volume is above 0 (without raising its change); from then on turning it on sets the volume to
// 1 and off to 0. The control does not follow volumes set elsewhere later. Without a control
// nothing happens.
class AudioVolumeToggle
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IAudioController>> {
public:
    void SetToggle(Platform::UI::Toggle* value);
    // The editor's reset: the toggle on the same node.
    void Reset();

protected:
    AudioVolumeToggle() = default;
    virtual float Volume(const IAudioController& controller) const = 0;
    virtual void SetVolume(IAudioController& controller, float volume) const = 0;
    void OnModelChanged(const std::shared_ptr<IAudioController>& model) override;

private:
    Platform::Engine::WeakRef<Platform::UI::Toggle> toggle;
};

// The music volume's toggle.
class AudioMusicToggle final : public AudioVolumeToggle {
protected:
    float Volume(const IAudioController& controller) const override {
        return controller.MusicSFXVolume().Value();
    }
    void SetVolume(IAudioController& controller, float volume) const override {
        controller.SetMusicSFXVolume(volume);
    }
};

// The sound-effect volume's toggle.
class AudioSFXToggle final : public AudioVolumeToggle {
protected:
    float Volume(const IAudioController& controller) const override {
        return controller.GameSFXVolume().Value();
    }
    void SetVolume(IAudioController& controller, float volume) const override {
        controller.SetGameSFXVolume(volume);
    }
};

}  // namespace Qor::Audio::Presentation
