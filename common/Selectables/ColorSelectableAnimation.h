#pragma once
#include <vector>

#include "common/ColorPalettes/ShadedColor.h"
#include "common/Selectables/SelectableAnimation.h"
#include "platform/core/Color.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Graphic.h"

namespace Qor::Selectables::Presentation {

struct ColorSelectableAnimationConfig : SelectableAnimationStateConfig {
    ColorPalettes::ShadedColor Color;
};

// Moves graphics' colours (all four channels) from their colours at the start of the transition
// to the state's palette colour (ShadedColor::Value), by the curve's value clamped to 0..1.
// Absent graphics are skipped.
class ColorSelectableAnimation final : public SelectableAnimation<ColorSelectableAnimationConfig> {
public:
    using Config = ColorSelectableAnimationConfig;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> graphics;

protected:
    void OnStartAnimation() override;
    void Sample(float t, const Config& config) override;

private:
    std::vector<Platform::Color> startColors;
};

}  // namespace Qor::Selectables::Presentation
