/*
 * Carries a flag to a button's colours: the switcher sets one of two palettes as the component's
 * model, the model change reaches Apply, and Apply writes the resolved colours to the graphics and
 * gradients.
 */
#include "project/Presentation/ColorPalettes/ApplyButtonColorPalette.h"
#include "project/Presentation/ColorPalettes/ButtonColorPaletteSwitcher.h"

namespace Qor::Falvenor::ColorPalettes {

void ApplyButtonColorPalette::Apply(const ButtonColorPalette& palette) {
    const Platform::Color base = palette.Base.Value();
    const Platform::Color content = palette.Content.Value();
    const Platform::Color bevel = palette.Bevel.Value();
    const Platform::Color gradient = palette.Gradient.Value();
    for (const auto& graphic : baseGraphics)
        if (auto* g = graphic.Get()) g->SetColor(base);
    for (const auto& graphic : contentGraphics)
        if (auto* g = graphic.Get()) g->SetColor(content);
    for (const auto& graphic : bevelGraphics)
        if (auto* g = graphic.Get()) g->SetColor(bevel);
    for (const auto& shaded : gradients) {
        if (auto* g = shaded.Get()) {
            g->SetColor1(base);
            g->SetColor2(gradient);
        }
    }
}

void ApplyButtonColorPalette::OnModelChanged(const std::shared_ptr<ButtonColorPalette>& model) {
    // An empty model leaves the colours last applied in place.
    if (model) Apply(*model);
}

void ButtonColorPaletteSwitcher::SetActive(bool isActive) const {
    if (auto* apply = applyButtonColorPalette.Get())
        apply->Model().Set(isActive ? active : inactive);
}

Platform::Rx::Disposable ButtonColorPaletteSwitcher::SetActive(
    Platform::Rx::Observable<bool> states) const {
    // The callback owns a copy, so the stream may outlive the switcher. The copy also fixes the
    // choice of palettes: changing active or inactive afterwards does not reach a running
    // subscription.
    const ButtonColorPaletteSwitcher copy = *this;
    return states.Subscribe([copy](const bool& isActive) { copy.SetActive(isActive); });
}

}  // namespace Qor::Falvenor::ColorPalettes
