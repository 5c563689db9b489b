/*
 * Repaints groups of UI elements from one palette colour. Each shade adds its own delta to the
 * inherited shadeOffset, asks the ShadedColor for the resulting colour and pushes it to its
 * graphics and gradients through weak references. Painting happens only when ApplyColor is called,
 * so edits to the shades stay invisible until then. The editor entry points fill in names and a
 * starting shade but paint nothing themselves.
 */
#include "common/ColorPalettes/ApplyShadedColor.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"

namespace Qor::ColorPalettes {

ApplyShadedColor::Shade::Shade(std::string name,
                               const std::vector<Platform::UI::Graphic*>& graphics, int shadeDelta,
                               float alpha)
    : name(std::move(name)), shadeDelta(shadeDelta), alpha(alpha) {
    // The parameter hides the member of the same name, hence this->. A null pointer becomes an
    // empty reference, so positions match the input list.
    this->graphics.reserve(graphics.size());
    for (Platform::UI::Graphic* graphic : graphics)
        this->graphics.push_back(graphic
                                     ? Platform::Engine::WeakRef<Platform::UI::Graphic>(*graphic)
                                     : Platform::Engine::WeakRef<Platform::UI::Graphic>());
}

void ApplyShadedColor::ApplyColor(const ShadedColor& shaded) {
    const std::string sceneName = GetNode().GetScene().Name();
    const std::string& nodeName = GetNode().Name();
    for (const Shade& shade : shades) {
        // The two offsets add up before clamping: with the palette colour at Shade300, shadeOffset
        // 1 and a shade delta of 2 give Shade600.
        const Platform::Color painted =
            shaded.GetColorWithShadeDelta(shadeOffset + shade.ShadeDelta())
                .WithAlpha(shade.Alpha());
        for (const auto& graphic : shade.Graphics()) {
            if (Platform::UI::Graphic* target = graphic.Get())
                target->SetColor(painted);
            else
                Platform::Log::Warning(
                    Platform::Format("Graphic is null in {0} / {1}", sceneName, nodeName));
        }
        for (const auto& gradient : shade.GradientsColor1()) {
            if (Platform::UI::UIGradient* target = gradient.Get())
                target->SetColor1(painted);
            else
                Platform::Log::Warning(
                    Platform::Format("Gradient is null in {0} / {1}", sceneName, nodeName));
        }
        for (const auto& gradient : shade.GradientsColor2()) {
            if (Platform::UI::UIGradient* target = gradient.Get())
                target->SetColor2(painted);
            else
                Platform::Log::Warning(
                    Platform::Format("Gradient is null in {0} / {1}", sceneName, nodeName));
        }
    }
}

void ApplyShadedColor::ValidateInternal() {
    for (Shade& shade : shades) {
        if (!shade.Name().empty()) continue;
        const Platform::Engine::Node* named = nullptr;
        for (const auto& graphic : shade.Graphics())
            if (!named && graphic.Get()) named = &graphic.Get()->GetNode();
        for (const auto& gradient : shade.GradientsColor1())
            if (!named && gradient.Get()) named = &gradient.Get()->GetNode();
        for (const auto& gradient : shade.GradientsColor2())
            if (!named && gradient.Get()) named = &gradient.Get()->GetNode();
        if (!named) continue;
        // Stopping here leaves further unnamed shades to later validations, one per call.
        shade.SetName(named->Name());
        return;
    }
}

void ApplyShadedColor::ResetInEditor() {
    Platform::UI::Graphic* graphic = GetComponent<Platform::UI::Graphic>();
    // Leaving before the clear keeps the existing shades on a node without a graphic.
    if (!graphic) return;
    shades.clear();
    shades.emplace_back("Base", std::vector<Platform::UI::Graphic*>{graphic}, 0, 1.0f);
}

}  // namespace Qor::ColorPalettes
