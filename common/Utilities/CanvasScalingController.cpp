/*
 * Picks whether a canvas scaler follows screen width or height, from the screen's aspect ratio.
 * The choice is made once per enabling, so a later change of screen size takes effect only at the
 * next one.
 */
#include "common/Utilities/CanvasScalingController.h"

#include "platform/engine/Node.h"
#include "platform/world/WorldServices.h"

namespace Qor::Utilities {

float CanvasScalingController::GetMatchWidthOrHeight(Platform::Camera::ScreenSize screen) {
    if (screen.height <= 0) return 0.0f;
    // The casts prevent integer division: 1080 x 1920 gives 0.5625 and so 0, while 1536 x 2048
    // gives 0.75 and so 1.
    const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    return ratio > ReferenceAspectRatio ? 1.0f : 0.0f;
}

float CanvasScalingController::GetMatchWidthOrHeight() const {
    const auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    return GetMatchWidthOrHeight(services != nullptr ? services->ScreenSize()
                                                     : Platform::Camera::ScreenSize{});
}

void CanvasScalingController::ResetInEditor() {
    if (auto* own = GetComponent<Platform::UI::CanvasScaler>()) canvasScaler = *own;
}

void CanvasScalingController::OnEnable() {
    if (auto* scaler = canvasScaler.Get()) scaler->SetMatchWidthOrHeight(GetMatchWidthOrHeight());
}

}  // namespace Qor::Utilities
