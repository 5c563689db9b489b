#pragma once
#include <memory>

#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonConfig.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::UI {
class Canvas;
class CanvasGroup;
class Graphic;
}  // namespace Qor::Platform::UI

namespace Qor::Onboarding::Presentation {

// One highlight view. A configuration with both holders set (and an animation configuration in
// its holder) colours the fill, outline and shine graphics, restarts the pulse (group opacity 1,
// then endlessly: over ScaleUpDurationSeconds the group's node scales from StartScale to 1 with
// quadratic ease-out while its opacity falls from 1 to 0 with quadratic ease-in, then a pause of
// TimeInBetweenCyclesSeconds; scaled game time) and follows the anchor holder. With
// HasDarkBackgroundOverlay, each object the anchor holds is lifted above the dark overlay: its own
// canvas, or one added with sorting override on, gets the sorting order 30001. When the anchor
// moves to another object the previous lift is undone first. Clearing the model stops the pulse
// and undoes the lift: the canvas gets its order back, an added canvas is destroyed.
class OnboardingHighlightUIButtonEntryPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<const OnboardingHighlightUIButtonConfig>> {
public:
    static constexpr int LiftedSortingOrder = 30001;

    ~OnboardingHighlightUIButtonEntryPresenter() override;

    // Scene data.
    void SetCanvasGroup(Platform::UI::CanvasGroup* group);
    void SetGraphics(Platform::UI::Graphic* fill, Platform::UI::Graphic* outline,
                     Platform::UI::Graphic* shine);

    bool IsPulsing() const noexcept { return pulsing; }
    Platform::UI::Canvas* LiftedCanvas() const { return liftedCanvas.Get(); }

protected:
    void OnModelChanged(
        const std::shared_ptr<const OnboardingHighlightUIButtonConfig>& model) override;
    void OnModelChangedToNull() override;

private:
    void Lift(Platform::Engine::Node* object, bool darkOverlay);
    void Restore();
    void StopPulse();
    static Platform::Tasks::Task<void> Pulse(
        OnboardingHighlightUIButtonEntryPresenter* self,
        std::shared_ptr<const OnboardingHighlightUIButtonAnimationConfig> config,
        Platform::Tasks::CancellationToken token);

    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> canvasGroup;
    Platform::Engine::WeakRef<Platform::UI::Graphic> fillGraphic;
    Platform::Engine::WeakRef<Platform::UI::Graphic> outlineGraphic;
    Platform::Engine::WeakRef<Platform::UI::Graphic> shineGraphic;
    bool pulsing = false;
    Platform::Engine::WeakRef<Platform::UI::Canvas> liftedCanvas;
    int previousSortingOrder = 0;
    bool canvasWasAdded = false;
};

}  // namespace Qor::Onboarding::Presentation
