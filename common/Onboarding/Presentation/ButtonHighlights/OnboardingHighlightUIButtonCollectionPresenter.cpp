/*
 * Binds highlights listed by a controller to a limited pool of views. An added highlight takes a
 * view and is filed under its anchor, then the anchor's subscription decides whether the view
 * shows and starts a routine that keeps it over the anchor's object. Removal reverses this and
 * returns the view to the pool. The filed map is the shared state: callbacks and routines look
 * their entry up again and stop when it has gone or its generation has moved on.
 */
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonCollectionPresenter.h"

#include <utility>

#include "common/Animations/ActiveHandler.h"
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonEntryPresenter.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Onboarding::Presentation {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;

namespace {

void Show(OnboardingHighlightUIButtonEntryPresenter* view, bool shown) {
    if (view) view->GetNode().SetActive(shown);
}

void SetHandler(const WeakRef<ActiveAnimations::ActiveHandler>& handler, bool active) {
    if (auto* target = handler.Get()) target->SetActive(active);
}

}  // namespace

OnboardingHighlightUIButtonCollectionPresenter::~OnboardingHighlightUIButtonCollectionPresenter() =
    default;

// The handler is held weakly, so later updates skip it once it is destroyed. Null clears the
// reference.
void OnboardingHighlightUIButtonCollectionPresenter::SetInputBlocker(
    ActiveAnimations::ActiveHandler* handler) {
    inputBlocker = handler ? WeakRef<ActiveAnimations::ActiveHandler>(*handler)
                           : WeakRef<ActiveAnimations::ActiveHandler>();
    if (handler) handler->SetActive(false, true, {});
}

void OnboardingHighlightUIButtonCollectionPresenter::SetBackground(
    ActiveAnimations::ActiveHandler* handler) {
    background = handler ? WeakRef<ActiveAnimations::ActiveHandler>(*handler)
                         : WeakRef<ActiveAnimations::ActiveHandler>();
    if (handler) handler->SetActive(false, true, {});
}

// Null entries are skipped. A second call adds to the pool instead of replacing it.
void OnboardingHighlightUIButtonCollectionPresenter::SetButtonHighlights(
    const std::vector<OnboardingHighlightUIButtonEntryPresenter*>& views) {
    for (auto* view : views) {
        if (!view) continue;
        Show(view, false);
        pool.emplace_back(*view);
    }
}

void OnboardingHighlightUIButtonCollectionPresenter::OnModelChanged(
    const std::shared_ptr<IOnboardingHighlightUIButtonController>& model) {
    auto& highlights = model->ActiveHighlights();
    ModelSubscriptions().Add(highlights.ObserveAdd().Subscribe(
        [this](const auto& added) { OnHighlightAdded(added.value); }));
    ModelSubscriptions().Add(highlights.ObserveRemove().Subscribe(
        [this](const auto& removed) { OnHighlightRemoved(removed.value); }));
    // The subscriptions report later changes, so highlights already listed when the model arrives
    // are brought in here through the same path.
    for (std::size_t i = 0; i < highlights.Items().Count(); ++i)
        OnHighlightAdded(highlights.Items().EntryAt(i).second);
}

// Each removal shortens the map, which is what ends this loop. Going from the end means no index
// has to be adjusted.
void OnboardingHighlightUIButtonCollectionPresenter::OnModelChangedToNull() {
    while (filed.Count() > 0) OnHighlightRemoved(filed.EntryAt(filed.Count() - 1).second.record);
    UpdateBlockerAndBackground();
}

void OnboardingHighlightUIButtonCollectionPresenter::OnHighlightAdded(
    const std::shared_ptr<OnboardingHighlightUIButton>& record) {
    OnboardingHighlightUIButtonEntryPresenter* view = nullptr;
    // Views destroyed since they were pooled yield null and are dropped for good. With three
    // pooled and the last one destroyed, the second is taken and one remains.
    while (!view && !pool.empty()) {
        view = pool.back().Get();
        pool.pop_back();
    }
    if (!view) {
        Platform::Log::Warning(NoFreeViewWarning);
        return;
    }
    const SceneAnchor anchor = record->SceneAnchor();
    Show(view, true);
    view->Model().Set(record->Config());
    // The entry must exist before the anchor is subscribed to, because OnAnchorChanged ignores
    // anchors that are not filed and a value delivered during Subscribe would be lost.
    filed.Add(anchor, Filed{WeakRef<OnboardingHighlightUIButtonEntryPresenter>(*view),
                            record,
                            {},
                            nextGeneration++});
    Platform::Rx::Disposable subscription = anchor->Subscribe(
        [this, anchor](const WeakRef<Node>& object) { OnAnchorChanged(anchor, object.Get()); });
    // Callbacks run during Subscribe could have removed this highlight or filed another under the
    // same anchor. The subscription is stored only if the entry is still this record's, and is
    // otherwise ended at once.
    if (filed.ContainsKey(anchor) && filed.At(anchor).record == record)
        filed.At(anchor).anchorSubscription = std::move(subscription);
    else
        subscription.Dispose();
    UpdateBlockerAndBackground();
}

void OnboardingHighlightUIButtonCollectionPresenter::OnAnchorChanged(const SceneAnchor& anchor,
                                                                     Node* object) {
    if (!filed.ContainsKey(anchor)) return;
    Filed& entry = filed.At(anchor);
    OnboardingHighlightUIButtonEntryPresenter* view = entry.view.Get();
    if (!view) return;
    // The view stays filed rather than going back to the pool, so it is still reserved when the
    // anchor gets an object again. A running Follow ends at its next pass.
    if (!object) {
        view->Model().Set(nullptr);
        Show(view, false);
        return;
    }
    Show(view, true);
    view->Model().Set(entry.record->Config());
    // A new number retires the routine started for the previous object. If the entry was filed
    // with 1, the first object makes it 2 and a replacement makes it 3, so the routine holding 2
    // returns at its next check and a single one positions the view.
    entry.generation = nextGeneration++;
    if (IsActiveAndEnabled())
        static_cast<void>(StartRoutine(&OnboardingHighlightUIButtonCollectionPresenter::Follow,
                                       this, anchor, entry.generation));
    UpdateBlockerAndBackground();
}

void OnboardingHighlightUIButtonCollectionPresenter::OnHighlightRemoved(
    const std::shared_ptr<OnboardingHighlightUIButton>& record) {
    const SceneAnchor anchor = record->SceneAnchor();
    // A highlight that found no free view was never filed: there is nothing to take down.
    if (!filed.ContainsKey(anchor) || filed.At(anchor).record != record) return;
    // When the whole map is being emptied, the record argument can refer into this very entry, so
    // it is not read after the move. The anchor was copied above for the same reason.
    Filed entry = std::move(filed.At(anchor));
    filed.Remove(anchor);
    // Ended before the view is released, so a later anchor change cannot reach a view that another
    // highlight may have taken.
    entry.anchorSubscription.Dispose();
    if (auto* view = entry.view.Get()) {
        view->Model().Set(nullptr);
        Show(view, false);
        pool.push_back(entry.view);
    }
    UpdateBlockerAndBackground();
}

// Recomputes both flags from scratch instead of counting. The loop reads the controller's list, so
// a highlight that found no view still contributes its flags, provided at least one other is
// filed. Missing configurations contribute nothing.
void OnboardingHighlightUIButtonCollectionPresenter::UpdateBlockerAndBackground() {
    bool block = false;
    bool darken = false;
    if (filed.Count() > 0 && Model().HasValue() && Model().Value()) {
        const auto& active = Model().Value()->ActiveHighlights().Items();
        for (std::size_t i = 0; i < active.Count(); ++i) {
            const auto& record = active.EntryAt(i).second;
            const auto& config = record ? record->Config() : nullptr;
            if (!config || !config->AnimationConfig || !config->AnimationConfig->HasValue())
                continue;
            const auto& animation = config->AnimationConfig->Value();
            if (!animation) continue;
            block = block || animation->BlockOtherInput;
            darken = darken || animation->HasDarkBackgroundOverlay;
        }
    }
    SetHandler(inputBlocker, block);
    SetHandler(background, darken);
}

// The anchor is taken by value because the coroutine uses it after suspending, when the caller's
// copy may be gone. The entry, view and object are fetched again on each pass, since all of them
// can change between frames.
Platform::Tasks::Task<void> OnboardingHighlightUIButtonCollectionPresenter::Follow(
    OnboardingHighlightUIButtonCollectionPresenter* self, SceneAnchor anchor,
    std::uint64_t generation, Platform::Tasks::CancellationToken token) {
    for (;;) {
        // The token ends with the presenter's enable period, so `self` is alive here.
        if (!self->filed.ContainsKey(anchor)) co_return;
        const Filed& entry = self->filed.At(anchor);
        OnboardingHighlightUIButtonEntryPresenter* view = entry.view.Get();
        Node* object = AnchorObject(anchor);
        if (entry.generation != generation || !view || !view->GetNode().ActiveSelf() || !object)
            co_return;
        // An object without a rectangle leaves the view where it is, and the routine keeps
        // checking.
        if (const auto* rect = Platform::UI::RectTransform::Find(*object)) {
            Node& node = view->GetNode();
            Node* parent = node.Parent();
            const Platform::Vector3 world = object->Position();
            const Platform::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
            // The anchor's rectangle centre, whatever its pivot.
            const Platform::Vector2 size = rect->Size();
            const Platform::Vector2 pivot = rect->Pivot();
            // The object's position is that of its pivot, so the offset from pivot to centre is
            // added. With local (10, 20), size 200 by 80 and pivot (0, 0), the result is (110,
            // 60); with pivot (0.5, 0.5) nothing moves.
            node.SetLocalPosition({local.x - (pivot.x - 0.5f) * size.x,
                                   local.y - (pivot.y - 0.5f) * size.y, local.z});
            Platform::UI::RectTransform::Of(node).SetSizeDelta(size);
        }
        // Waiting for the late update lets the object's movement in the ordinary update be picked
        // up in the same frame.
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LateUpdate, token);
    }
}

void OnboardingHighlightUIButtonCollectionPresenter::OnPointerClick(
    Platform::UI::PointerEventData& data) {
    for (std::size_t i = 0; i < filed.Count(); ++i) {
        Node* object = AnchorObject(filed.EntryAt(i).first);
        if (!object) continue;
        const auto* rect = Platform::UI::RectTransform::Find(*object);
        if (!rect || !rect->ContainsScreenPoint(data.position)) continue;
        // A rectangle that holds the tap but has no handler does not end the search, so an
        // overlapping highlight filed later can still receive it. Returning right after the call
        // matters too: the handler may remove highlights and change the map being walked.
        if (auto* handler = object->GetComponentInChildren<Platform::UI::IPointerClickHandler>()) {
            handler->OnPointerClick(data);
            return;
        }
    }
}

}  // namespace Qor::Onboarding::Presentation
