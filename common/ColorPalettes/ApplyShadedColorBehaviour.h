#pragma once
#include <cstdint>

#include "common/ColorPalettes/ShadedColor.h"
#include "platform/engine/Component.h"

namespace Qor::ColorPalettes {

// The base of components that paint graphics in shades of one palette colour. Setting
// ShadeOffset to a new value stores it and calls ApplyColor(color); an equal value does nothing.
// While the game runs nothing else applies the colours, so they stay as scene building (or the
// editor's validation) left them until the offset changes.
class ApplyShadedColorBehaviour : public Platform::Engine::Component {
public:
    std::int32_t ShadeOffset() const noexcept { return shadeOffset; }
    void SetShadeOffset(std::int32_t value);

    // --- scene data ---
    const ShadedColor& Color() const noexcept { return color; }
    void SetColor(ShadedColor value) { color = std::move(value); }

    // The editor's validation: with a palette set, ApplyColor(color), then ValidateInternal().
    void ValidateInEditor();

    virtual void ApplyColor(const ShadedColor& shaded) = 0;

protected:
    ApplyShadedColorBehaviour() = default;
    virtual void ValidateInternal() {}

    ShadedColor color;
    std::int32_t shadeOffset = 0;
};

}  // namespace Qor::ColorPalettes
