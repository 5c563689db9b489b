/*
 * Works out how many screen pixels one canvas unit covers, either fixed or by blending the width
 * and height ratios.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Qor::Platform::UI {

float CanvasScaler::FactorFor(Vector2 screen) const {
    float factor = scaleFactor;
    if (mode == ScaleMode::ScaleWithScreenSize) {
        const double logWidth = std::log2(static_cast<double>(screen.x) / referenceResolution.x);
        const double logHeight = std::log2(static_cast<double>(screen.y) / referenceResolution.y);
        const double weight = std::clamp(static_cast<double>(match), 0.0, 1.0);
        // Blending logarithms balances opposite ratios: width doubled and height halved at match
        // 0.5 give 2^0 = 1.
        factor = static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * weight));
    }
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

}  // namespace Qor::Platform::UI
