/*
 * Drives the look of a single highlight from its configuration: colours are applied once, a
 * routine repeats the scale and fade, and an anchor subscription raises the target's canvas over
 * the dark overlay. A new configuration stops the running pulse before starting its own, while
 * clearing the model stops it and puts the canvas back. The lifted canvas, its earlier order and
 * whether it was added here are kept together so that the lift can be undone exactly.
 */
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonEntryPresenter.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Qor::Onboarding::Presentation {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;

OnboardingHighlightUIButtonEntryPresenter::~OnboardingHighlightUIButtonEntryPresenter() = default;

void OnboardingHighlightUIButtonEntryPresenter::SetCanvasGroup(Platform::UI::CanvasGroup* group) {
    canvasGroup =
        group ? WeakRef<Platform::UI::CanvasGroup>(*group) : WeakRef<Platform::UI::CanvasGroup>();
}

void OnboardingHighlightUIButtonEntryPresenter::SetGraphics(Platform::UI::Graphic* fill,
                                                            Platform::UI::Graphic* outline,
                                                            Platform::UI::Graphic* shine) {
    const auto ref = [](Platform::UI::Graphic* graphic) {
        return graphic ? WeakRef<Platform::UI::Graphic>(*graphic)
                       : WeakRef<Platform::UI::Graphic>();
    };
    fillGraphic = ref(fill);
    outlineGraphic = ref(outline);
    shineGraphic = ref(shine);
}

void OnboardingHighlightUIButtonEntryPresenter::OnModelChanged(
    const std::shared_ptr<const OnboardingHighlightUIButtonConfig>& model) {
    // An incomplete configuration returns before any colour, pulse or subscription is touched.
    if (!model->SceneAnchor || !model->AnimationConfig || !model->AnimationConfig->HasValue())
        return;
    const std::shared_ptr<const OnboardingHighlightUIButtonAnimationConfig> config =
        model->AnimationConfig->Value();
    if (!config) return;
    if (auto* fill = fillGraphic.Get()) fill->SetColor(config->FillColor);
    if (auto* outline = outlineGraphic.Get()) outline->SetColor(config->OutlineColor);
    if (auto* shine = shineGraphic.Get()) shine->SetColor(config->ShineColor);
    // The old pulse must end first, or two routines would write the same opacity and scale in
    // turn.
    StopPulse();
    if (auto* group = canvasGroup.Get()) group->SetAlpha(1.0f);
    // While the component is disabled no pulse starts, but the colours and the anchor subscription
    // still apply.
    if (IsActiveAndEnabled()) {
        pulsing = true;
        static_cast<void>(
            StartRoutine(&OnboardingHighlightUIButtonEntryPresenter::Pulse, this, config));
    }
    const bool darkOverlay = config->HasDarkBackgroundOverlay;
    ModelSubscriptions().Add(model->SceneAnchor->Subscribe(
        [this, darkOverlay](const WeakRef<Node>& object) { Lift(object.Get(), darkOverlay); }));
}

void OnboardingHighlightUIButtonEntryPresenter::OnModelChangedToNull() {
    StopPulse();
    Restore();
}

void OnboardingHighlightUIButtonEntryPresenter::Lift(Node* object, bool darkOverlay) {
    // An emptied anchor does not undo the lift here; that happens with the next lifted object or
    // when the model is cleared.
    if (!object || !darkOverlay) return;
    Platform::UI::Canvas* canvas = object->GetComponent<Platform::UI::Canvas>();
    // A repeated report of the same object must stop here. Going on would let Restore destroy a
    // canvas added earlier, and the code below would then use it.
    if (canvas && canvas == liftedCanvas.Get()) return;
    Restore();  // only one object is lifted at a time
    bool added = false;
    if (!canvas) {
        canvas = &object->AddComponent<Platform::UI::Canvas>();
        canvas->SetOverrideSorting(true);
        added = true;
    }
    liftedCanvas = WeakRef<Platform::UI::Canvas>(*canvas);
    // Read before it is overwritten: a canvas at order 5 goes to 30001 and Restore sets it back to
    // 5.
    previousSortingOrder = canvas->SortingOrder();
    canvasWasAdded = added;
    canvas->SetSortingOrder(LiftedSortingOrder);
}

void OnboardingHighlightUIButtonEntryPresenter::Restore() {
    if (auto* canvas = liftedCanvas.Get()) {
        canvas->SetSortingOrder(previousSortingOrder);
        if (canvasWasAdded) canvas->Destroy();
    }
    // Forgetting the canvas makes a second Restore do nothing. If the canvas was destroyed
    // meanwhile, only this bookkeeping is reset.
    liftedCanvas = {};
    canvasWasAdded = false;
}

void OnboardingHighlightUIButtonEntryPresenter::StopPulse() {
    // This ends every routine of the component, so any other routine started on it would stop with
    // the pulse.
    StopAllRoutines();
    pulsing = false;
}

Platform::Tasks::Task<void> OnboardingHighlightUIButtonEntryPresenter::Pulse(
    OnboardingHighlightUIButtonEntryPresenter* self,
    std::shared_ptr<const OnboardingHighlightUIButtonAnimationConfig> config,
    Platform::Tasks::CancellationToken token) {
    // Negative times count as zero. With a zero duration each cycle draws just the end state,
    // scale 1 and opacity 0, and goes on to the pause.
    const double duration = std::max(0.0f, config->ScaleUpDurationSeconds);
    const double pause = std::max(0.0f, config->TimeInBetweenCyclesSeconds);
    for (;;) {
        double elapsed = 0.0;
        for (;;) {
            // The token ends with the enable period or a restart, so `self` is alive here.
            const double t = duration > 0.0 ? std::min(1.0, elapsed / duration) : 1.0;
            // Halfway through, t is 0.5 and eased 0.75, so a StartScale of 0.5 gives scale 0.875
            // while the opacity is also 0.75.
            const float eased = static_cast<float>(1.0 - (1.0 - t) * (1.0 - t));
            const float scale = config->StartScale + (1.0f - config->StartScale) * eased;
            if (auto* group = self->canvasGroup.Get()) {
                group->SetAlpha(static_cast<float>(1.0 - t * t));
                group->GetNode().SetLocalScale({scale, scale, 1.0f});
            }
            // Tested after drawing, so the cycle reaches its exact end values even when a long
            // frame overshoots the duration.
            if (t >= 1.0) break;
            co_await Platform::Tasks::NextFrame(token);
            elapsed += self->GetEngine().GetClock().DeltaTime();
        }
        co_await Platform::Tasks::Delay(pause, token);
    }
}

}  // namespace Qor::Onboarding::Presentation
