#pragma once
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace Qor::Falvenor::Presentation {

// A progress bar over a float model from 0 to 1, such as the loading bar's fill that the
// start-up's BootstrapLoadingBarPresenter moves. Each model value (0 when the presenter is
// disabled) sets the slider's value, taken into 0..1 (NaN as 0), and the percentage label, when
// there is one, to the whole percent below it followed by "%": "0%" to "100%", and "100%" only
// for a full bar.
class ProgressBarPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<float> {
public:
    // --- scene data ---
    void SetSlider(Platform::UI::Slider* slider);
    void SetPercentageLabel(Platform::UI::Label* label);

    // The value last shown, in 0..1.
    float Shown() const noexcept { return shown; }

protected:
    void OnModelChanged(const float& model) override;

private:
    Platform::Engine::WeakRef<Platform::UI::Slider> slider;
    Platform::Engine::WeakRef<Platform::UI::Label> percentage;
    float shown = 0.0f;
};

}  // namespace Qor::Falvenor::Presentation
