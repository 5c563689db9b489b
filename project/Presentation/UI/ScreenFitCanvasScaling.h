#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Platform::UI {
class CanvasScaler;
}

namespace Qor::Falvenor::Presentation {

// Keeps a canvas laid out for the 540 x 960 portrait reference whole on every window shape:
// when enabled and then every frame it gives its canvas scaler the width-or-height match that
// Utilities::CanvasScalingController picks for the current screen (the width on screens as
// narrow as the reference or narrower, the height on wider ones), so a window resized to
// landscape shows the full height of the layout, wider, instead of cutting off its lower part.
class ScreenFitCanvasScaling final : public Platform::Engine::Component {
public:
    Platform::Engine::WeakRef<Platform::UI::CanvasScaler> canvasScaler;

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    void Apply();
};

// Adds a ScreenFitCanvasScaling for `scaler` to the scaler's node.
void FitCanvasToScreen(Platform::UI::CanvasScaler& scaler);

}  // namespace Qor::Falvenor::Presentation
