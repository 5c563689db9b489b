/*
 * Steps a selected index by one item at a time, driven by button clicks or by drags. Both routes
 * end in UpdateState, which poses the clip and moves the index as the state crosses the half-way
 * mark, so the index changes during the movement and not at its end. SetUp supplies the index
 * accessors and the bounds; until then they read as 0 and index changes go nowhere. The tween is
 * shared by both routes: while it runs, clicks are ignored, and a new drag kills it.
 */
#include "common/UI/SwipeableContentView.h"

#include <algorithm>

#include "common/Animations/LegacyAnimation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"

namespace Qor::UI {

void SwipeableContentView::SetUp(Platform::Rx::IReactiveProperty<int>& selectedIndex,
                                 Platform::Rx::IReadOnlyReactiveProperty<int>& min,
                                 Platform::Rx::IReadOnlyReactiveProperty<int>& max) {
    // The lambdas keep a pointer to the caller's property, which must stay alive for as long as
    // the view uses it.
    Platform::Rx::IReactiveProperty<int>* index = &selectedIndex;
    SetUp([index] { return index->Value(); }, [index](int value) { index->Set(value); }, min, max);
}

void SwipeableContentView::SetUp(Platform::Rx::IReactiveProperty<int>& selectedIndex, int min,
                                 int max) {
    Platform::Rx::IReactiveProperty<int>* index = &selectedIndex;
    SetUp([index] { return index->Value(); }, [index](int value) { index->Set(value); }, min, max);
}

void SwipeableContentView::SetUp(IndexGetter getter, IndexSetter setter,
                                 Platform::Rx::IReadOnlyReactiveProperty<int>& min,
                                 Platform::Rx::IReadOnlyReactiveProperty<int>& max) {
    selectedIndexGetter = std::move(getter);
    selectedIndexSetter = std::move(setter);
    // The bounds are not owned either, and are read afresh at each use. Nothing here observes them
    // or the index, so after a change from outside UpdateButtons has to be called for the buttons
    // to follow.
    minValue = &min;
    maxValue = &max;
    UpdateButtons();
}

void SwipeableContentView::SetUp(IndexGetter getter, IndexSetter setter, int min, int max) {
    // Fixed bounds are wrapped in properties the view owns, so the overload above can keep
    // pointers to them.
    ownMin = std::make_unique<Platform::Rx::ReactiveProperty<int>>(min);
    ownMax = std::make_unique<Platform::Rx::ReactiveProperty<int>>(max);
    SetUp(std::move(getter), std::move(setter), *ownMin, *ownMax);
}

void SwipeableContentView::UpdateButtons() {
    if (auto* previous = previousButton.Get()) previous->GetNode().SetActive(Min() < Index());
    if (auto* next = nextButton.Get()) next->GetNode().SetActive(Index() < Max());
}

void SwipeableContentView::OnEnable() {
    auto* previous = previousButton.Get();
    auto* next = nextButton.Get();
    if (!previous || !next) return;
    enabledSubscriptions.Add(previous->OnClick().Subscribe(
        [this](const Platform::Rx::Unit&) { AnimateTowards(-1.0f); }));
    enabledSubscriptions.Add(
        next->OnClick().Subscribe([this](const Platform::Rx::Unit&) { AnimateTowards(1.0f); }));
}

void SwipeableContentView::OnDisable() { enabledSubscriptions.Clear(); }

void SwipeableContentView::OnDestroy() { tween.Kill(); }

void SwipeableContentView::SetIndex(int index) {
    // std::clamp requires an upper bound no lower than the lower one; the inner max ensures it.
    // With bounds 0 and -1, as for an empty list, the index becomes 0.
    if (selectedIndexSetter) selectedIndexSetter(std::clamp(index, Min(), std::max(Min(), Max())));
    UpdateButtons();
}

void SwipeableContentView::AnimateTowards(float target) {
    if (tween.IsActive()) return;
    float start = currentAnimationState;
    // A finished swipe leaves the state at its end value. Starting again from 1 towards 1 would
    // never cross 0.5, so a second click on next would not move the index.
    if (start == -1.0f || start == 1.0f) start = 0.0f;
    auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    if (!services) {
        UpdateState(target);
        return;
    }
    // The tween's callback reaches the view weakly, so a step that arrives after the view is gone
    // does nothing.
    Platform::Engine::WeakRef<SwipeableContentView> self(*this);
    auto& made =
        services->Tweens().FromTo<float>(start, target, animationDuration, [self](float v) {
            if (auto* view = self.Get()) view->UpdateState(v);
        });
    made.SetTarget(LifetimeGuard());
    tween = made;
}

void SwipeableContentView::UpdateState(float value) {
    // The shift maps states -1, 0 and 1 to 0, 1 and 2 in the clip, so its resting pose belongs at
    // 1.
    if (swipeAnimationClip)
        if (auto* animation = GetComponent<Animations::LegacyAnimation>())
            animation->Sample(*swipeAnimationClip, value + 1.0f);
    // Old and new state are compared so that only the crossing counts: a step from 0.4 to 0.6
    // moves the index, the next from 0.6 to 0.7 does not.
    if (value >= 0.5f && currentAnimationState < 0.5f)
        SetIndex(Index() + 1);
    else if (value <= -0.5f && currentAnimationState > -0.5f)
        SetIndex(Index() - 1);
    // Stored last, because the tests above need the previous state.
    currentAnimationState = value;
}

float SwipeableContentView::DragOffset(Platform::Vector2 position) const {
    const Platform::UI::UISystem* system = Platform::UI::UISystem::For(GetEngine());
    const float width = system ? system->GetInput().ScreenSize().x : 1.0f;
    // On a screen 1000 wide with the multiplier 1.25, a drag of 400 to the left gives 1.25 x 400 /
    // 1000 = 0.5, just enough to reach the next item.
    const float d = dragSpeedMultiplier * (beginDragPosition.x - position.x) / width;
    const bool atRest = currentAnimationState == -1.0f || currentAnimationState == 0.0f ||
                        currentAnimationState == 1.0f;
    // A state between the three resting values lets d through even at the first or last item;
    // OnDrag applies its own limits there.
    if (atRest && ((d < 0.0f && Index() == Min()) || (d > 0.0f && Index() == Max()))) return 0.0f;
    return d;
}

void SwipeableContentView::OnBeginDrag(Platform::UI::PointerEventData& data) {
    // A tween left running would keep overwriting the state that the drag sets.
    tween.Kill();
    if (currentAnimationState == -1.0f || currentAnimationState == 1.0f)
        currentAnimationState = 0.0f;
    beginDragPosition = data.position;
    beginDragTime = static_cast<float>(GetEngine().GetClock().Time());
}

void SwipeableContentView::OnDrag(Platform::UI::PointerEventData& data) {
    const float d = DragOffset(data.position);
    // The branch follows the state left by the previous update, not the sign of the new d.
    if (currentAnimationState < 0.0f && Index() <= Min())
        UpdateState(0.0f);
    else if (currentAnimationState > 0.0f)
        UpdateState(Index() < Max() ? d : 0.0f);
    else
        UpdateState(d);
}

void SwipeableContentView::OnEndDrag(Platform::UI::PointerEventData& data) {
    const float d = DragOffset(data.position);
    const float lasted = static_cast<float>(GetEngine().GetClock().Time()) - beginDragTime;
    // With the default limit of 0.2 seconds, d = 0.1 turns the page after a drag of 0.1 seconds
    // but springs back after one of 0.5.
    const float threshold = lasted < fastSwipeThreshold ? 0.05f : 0.3f;
    // The tween continues from the dragged state, so a short flick released at 0.1 still crosses
    // 0.5 on its way to 1 and moves the index then.
    if (d > threshold)
        AnimateTowards(1.0f);
    else if (d < -threshold)
        AnimateTowards(-1.0f);
    else
        AnimateTowards(0.0f);
}

}  // namespace Qor::UI
