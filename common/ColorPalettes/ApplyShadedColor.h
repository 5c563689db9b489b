#pragma once
#include <string>
#include <vector>

#include "common/ColorPalettes/ApplyShadedColorBehaviour.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIGradient.h"

namespace Qor::ColorPalettes {

// Paints groups of graphics and gradients in shades relative to its palette colour.
//
// ApplyColor(color), for each shade in order: the colour is
// color.GetColorWithShadeDelta(ShadeOffset + shadeDelta) with its alpha replaced by the shade's
// alpha; every graphic of the shade takes it, every gradient of gradientsColor1 as its first
// colour and of gradientsColor2 as its second. An absent element (never set, or destroyed) is
// skipped with the warning "Graphic is null in {0} / {1}" or "Gradient is null in {0} / {1}"
// ({0} the name of the scene that holds this component's node, {1} the node's name); the
// others are painted all the same. Nothing is animated.
class ApplyShadedColor final : public ApplyShadedColorBehaviour {
public:
    class Shade final {
    public:
        Shade() = default;
        // The graphics are copied.
        Shade(std::string name, const std::vector<Platform::UI::Graphic*>& graphics, int shadeDelta,
              float alpha = 1.0f);

        const std::string& Name() const noexcept { return name; }
        void SetName(std::string newName) { name = std::move(newName); }
        int ShadeDelta() const noexcept { return shadeDelta; }
        float Alpha() const noexcept { return alpha; }
        const std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>>& Graphics() const {
            return graphics;
        }
        const std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>>& GradientsColor1()
            const {
            return gradientsColor1;
        }
        const std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>>& GradientsColor2()
            const {
            return gradientsColor2;
        }

        // --- scene data ---
        void SetShadeDelta(int value) noexcept { shadeDelta = value; }
        void SetAlpha(float value) noexcept { alpha = value; }
        std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>>& EditGraphics() {
            return graphics;
        }
        std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>>& EditGradientsColor1() {
            return gradientsColor1;
        }
        std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>>& EditGradientsColor2() {
            return gradientsColor2;
        }

    private:
        std::string name;
        int shadeDelta = 0;
        float alpha = 1.0f;
        std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> graphics;
        std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>> gradientsColor1;
        std::vector<Platform::Engine::WeakRef<Platform::UI::UIGradient>> gradientsColor2;
    };

    std::vector<Shade>& Shades() noexcept { return shades; }
    const std::vector<Shade>& Shades() const noexcept { return shades; }

    void ApplyColor(const ShadedColor& shaded) override;

    // The editor's reset: with a graphic on the node, one shade "Base" of that graphic, delta 0,
    // alpha 1.
    void ResetInEditor();

protected:
    // Names at most one unnamed shade: the first, in order, that has a present graphic or
    // gradient, after the node of the first of them (graphics, then first-colour gradients, then
    // second-colour gradients).
    void ValidateInternal() override;

private:
    std::vector<Shade> shades;
};

}  // namespace Qor::ColorPalettes
