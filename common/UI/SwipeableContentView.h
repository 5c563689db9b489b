#pragma once
#include <functional>
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"

namespace Qor::UI {

// Pages through an index by swiping or by its previous and next buttons.
//
// The state runs from -1 (going to the previous item) through 0 (at rest) to +1 (going to the
// next). Each state update samples the swipe clip on the view's node at state + 1 (through a
// LegacyAnimation on the node; none: nothing is sampled) and, when the state reaches 0.5 from
// below, sets the index to index + 1 (or at -0.5 from above to index - 1), clamped to
// minValue..maxValue, and updates the buttons.
//
// The buttons (both present): a click animates towards -1 (previous) or +1 (next), a linear tween
// of animationDuration from the state (a state of exactly +-1 counting as 0); ignored while one
// runs. A button is active exactly while there is an item on its side.
//
// Dragging: the offset d = dragSpeedMultiplier x (x at the drag's begin - x now) / screen width,
// so a drag to the left is positive; at rest, a negative d at minValue and a positive d at
// maxValue count as 0. Beginning a drag stops the tween; while dragging the state follows d
// (not past the first or last item); at the end the view animates towards +1 when d is above the
// threshold, -1 below minus it, else back to 0, the threshold being 0.05 for a drag shorter than
// fastSwipeThreshold seconds of game time and 0.3 otherwise.
class SwipeableContentView final : public Platform::Engine::Component,
                                   public Platform::UI::IBeginDragHandler,
                                   public Platform::UI::IDragHandler,
                                   public Platform::UI::IEndDragHandler {
public:
    using IndexGetter = std::function<int()>;
    using IndexSetter = std::function<void(int)>;

    // --- scene data ---
    Platform::Engine::WeakRef<Platform::UI::Button> previousButton;
    Platform::Engine::WeakRef<Platform::UI::Button> nextButton;
    float animationDuration = 0.3f;
    std::shared_ptr<const Platform::Animation::AnimationClip> swipeAnimationClip;
    float dragSpeedMultiplier = 1.25f;
    float fastSwipeThreshold = 0.2f;

    void SetUp(Platform::Rx::IReactiveProperty<int>& selectedIndex,
               Platform::Rx::IReadOnlyReactiveProperty<int>& minValue,
               Platform::Rx::IReadOnlyReactiveProperty<int>& maxValue);
    void SetUp(Platform::Rx::IReactiveProperty<int>& selectedIndex, int minValue, int maxValue);
    void SetUp(IndexGetter getter, IndexSetter setter,
               Platform::Rx::IReadOnlyReactiveProperty<int>& minValue,
               Platform::Rx::IReadOnlyReactiveProperty<int>& maxValue);
    void SetUp(IndexGetter getter, IndexSetter setter, int minValue, int maxValue);

    void UpdateButtons();
    float CurrentAnimationState() const noexcept { return currentAnimationState; }
    bool IsAnimating() const { return tween.IsActive(); }

    void OnBeginDrag(Platform::UI::PointerEventData& data) override;
    void OnDrag(Platform::UI::PointerEventData& data) override;
    void OnEndDrag(Platform::UI::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AnimateTowards(float target);
    void UpdateState(float value);
    float DragOffset(Platform::Vector2 position) const;
    int Index() const { return selectedIndexGetter ? selectedIndexGetter() : 0; }
    int Min() const { return minValue ? minValue->Value() : 0; }
    int Max() const { return maxValue ? maxValue->Value() : 0; }
    void SetIndex(int index);

    Platform::Rx::CompositeDisposable enabledSubscriptions;
    float currentAnimationState = 0.0f;
    Platform::Tweens::TweenHandle tween;
    Platform::Vector2 beginDragPosition;
    float beginDragTime = 0.0f;
    Platform::Rx::IReadOnlyReactiveProperty<int>* minValue = nullptr;
    Platform::Rx::IReadOnlyReactiveProperty<int>* maxValue = nullptr;
    std::unique_ptr<Platform::Rx::ReactiveProperty<int>> ownMin;
    std::unique_ptr<Platform::Rx::ReactiveProperty<int>> ownMax;
    IndexGetter selectedIndexGetter;
    IndexSetter selectedIndexSetter;
};

}  // namespace Qor::UI
