/*
 * Feeds the screen's size into a canvas scaler's match value through a component that sits on the
 * scaler's own node.
 */
#include "project/Presentation/UI/ScreenFitCanvasScaling.h"

#include "common/Utilities/CanvasScalingController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::Presentation {

// Does nothing while no scaler is set or after it has gone. Without world services a default
// ScreenSize is used.
void ScreenFitCanvasScaling::Apply() {
    auto* scaler = canvasScaler.Get();
    if (scaler == nullptr) return;
    const auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    scaler->SetMatchWidthOrHeight(Utilities::CanvasScalingController::GetMatchWidthOrHeight(
        services != nullptr ? services->ScreenSize() : Platform::Camera::ScreenSize{}));
}

void FitCanvasToScreen(Platform::UI::CanvasScaler& scaler) {
    // Matches the width until the component's first Apply with a scaler set.
    scaler.SetMatchWidthOrHeight(0.0f);
    scaler.GetNode().AddComponent<ScreenFitCanvasScaling>().canvasScaler = scaler;
}

}  // namespace Qor::Falvenor::Presentation
