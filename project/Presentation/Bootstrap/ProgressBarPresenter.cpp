/*
 * Takes each float model into range, keeps it as the shown value and passes it on to a slider and
 * a percentage label, either of which may be absent.
 */
#include "project/Presentation/Bootstrap/ProgressBarPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Qor::Falvenor::Presentation {

void ProgressBarPresenter::SetSlider(Platform::UI::Slider* value) {
    slider = value != nullptr ? Platform::Engine::WeakRef<Platform::UI::Slider>(*value)
                              : Platform::Engine::WeakRef<Platform::UI::Slider>();
}

void ProgressBarPresenter::SetPercentageLabel(Platform::UI::Label* value) {
    percentage = value != nullptr ? Platform::Engine::WeakRef<Platform::UI::Label>(*value)
                                  : Platform::Engine::WeakRef<Platform::UI::Label>();
}

void ProgressBarPresenter::OnModelChanged(const float& model) {
    // NaN is caught first because std::clamp would let it through, and casting it to int below is
    // undefined.
    shown = std::isnan(model) ? 0.0f : std::clamp(model, 0.0f, 1.0f);
    if (auto* bar = slider.Get()) bar->SetValue(shown);
    // The cap at 99 answers the allowance: 0.999995 gives about 99.9995, which 0.001 more would
    // lift to 100 though the bar is not full.
    if (auto* label = percentage.Get()) {
        // A tiny allowance so that 0.29 (28.999998 as a float times 100) shows 29.
        const int percent =
            shown >= 1.0f ? 100
                          : std::min(99, static_cast<int>(std::floor(shown * 100.0f + 1e-3f)));
        label->SetText(std::to_string(percent) + "%");
    }
}

}  // namespace Qor::Falvenor::Presentation
