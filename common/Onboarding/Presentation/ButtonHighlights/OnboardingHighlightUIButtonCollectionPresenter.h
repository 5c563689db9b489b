#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Onboarding/ButtonHighlights/IOnboardingHighlightUIButtonController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/OrderedMap.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/Task.h"
#include "platform/ui/EventHandlers.h"

namespace Qor::ActiveAnimations {
class ActiveHandler;
}

namespace Qor::Onboarding::Presentation {

class OnboardingHighlightUIButtonEntryPresenter;

// Shows the controller's button highlights on a fixed set of views laid out in the overlay.
//
// SetButtonHighlights pools the views (the last one is taken first) and hides them; the blocker
// and the dark background start hidden. Each added highlight takes a free view (shown, given the
// highlight's configuration) and follows its anchor: while the anchor holds an object the view is
// shown and, once at once and then at every late update until it is hidden or the anchor empties,
// laid over the object (the object's position in the view's parent space, its rectangle's size);
// while it holds none the view's model is cleared and the view hidden. With every view taken, a
// further highlight is not shown: the warning "No more button highlights available! Consider
// increasing the pool size." is logged and the controller still lists it; removing it later
// changes nothing. A removed highlight's view is cleared, hidden and pooled again. A model change
// to none removes every shown highlight.
//
// The blocker is shown while some view is in use and an active highlight's animation
// configuration blocks other input; the dark background likewise for HasDarkBackgroundOverlay.
// A tap the blocker catches reaches this component (an ancestor of the blocker), which hands it to
// the first tap handler on the first shown highlight's anchor (in showing order) whose rectangle
// holds the tap, searching the anchor's object and its descendants.
class OnboardingHighlightUIButtonCollectionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<IOnboardingHighlightUIButtonController>>,
      public Platform::UI::IPointerClickHandler {
public:
    static constexpr const char* NoFreeViewWarning =
        "No more button highlights available! Consider increasing the pool size.";

    ~OnboardingHighlightUIButtonCollectionPresenter() override;

    // Scene data, set before the overlay is enabled.
    void SetInputBlocker(ActiveAnimations::ActiveHandler* handler);
    void SetBackground(ActiveAnimations::ActiveHandler* handler);
    void SetButtonHighlights(const std::vector<OnboardingHighlightUIButtonEntryPresenter*>& views);

    void OnPointerClick(Platform::UI::PointerEventData& data) override;

    std::size_t FreeCount() const noexcept { return pool.size(); }

protected:
    void OnModelChanged(
        const std::shared_ptr<IOnboardingHighlightUIButtonController>& model) override;
    void OnModelChangedToNull() override;

private:
    struct Filed {
        Platform::Engine::WeakRef<OnboardingHighlightUIButtonEntryPresenter> view;
        std::shared_ptr<OnboardingHighlightUIButton> record;
        Platform::Rx::Disposable anchorSubscription;
        std::uint64_t generation = 0;
    };

    void OnHighlightAdded(const std::shared_ptr<OnboardingHighlightUIButton>& record);
    void OnAnchorChanged(const SceneAnchor& anchor, Platform::Engine::Node* object);
    void OnHighlightRemoved(const std::shared_ptr<OnboardingHighlightUIButton>& record);
    void UpdateBlockerAndBackground();
    static Platform::Tasks::Task<void> Follow(OnboardingHighlightUIButtonCollectionPresenter* self,
                                              SceneAnchor anchor, std::uint64_t generation,
                                              Platform::Tasks::CancellationToken token);

    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> inputBlocker;
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> background;
    std::vector<Platform::Engine::WeakRef<OnboardingHighlightUIButtonEntryPresenter>> pool;
    Platform::OrderedMap<SceneAnchor, Filed> filed;
    std::uint64_t nextGeneration = 1;
};

}  // namespace Qor::Onboarding::Presentation
