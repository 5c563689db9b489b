/*
 * Repaints through the derived ApplyColor; SetShadeOffset stores the offset first because
 * ApplyShadedColor reads that field while painting.
 */
#include "common/ColorPalettes/ApplyShadedColorBehaviour.h"

namespace Qor::ColorPalettes {

void ApplyShadedColorBehaviour::SetShadeOffset(std::int32_t value) {
    if (value == shadeOffset) return;
    shadeOffset = value;
    ApplyColor(color);
}

void ApplyShadedColorBehaviour::ValidateInEditor() {
    if (!color.Config()) return;
    ApplyColor(color);
    ValidateInternal();
}

}  // namespace Qor::ColorPalettes
