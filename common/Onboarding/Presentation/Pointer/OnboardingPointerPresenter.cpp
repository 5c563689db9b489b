/*
 * Lends pooled overlay views to the controller's active pointers and keeps each one beside its
 * anchor. An added pointer moves a view from the pool to the filed map and subscribes to its
 * anchor; an anchor with an object shows the view and starts a Follow routine, which calls Place
 * at each late update. Removal, also used by OnDisable, reverses this. A view's generation number
 * tells a running Follow that it has been superseded, and the input blocker is recomputed after
 * each change of anchor or removal.
 */
#include "common/Onboarding/Presentation/Pointer/OnboardingPointerPresenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/UI/TextView.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Onboarding {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Engine::Node;

namespace {

// Pi / 180, because std::cos and std::sin take radians while the pointer's angle is in degrees.
constexpr float DegreesToRadians = 0.017453292f;

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

void SetShown(const OnboardingPointerPresenter::Pointer& view, bool shown) {
    if (Node* node = view.Transform.Get()) node->SetActive(shown);
}

// Reads the node's own active flag, the one SetShown writes, so a hidden ancestor does not make
// the view count as hidden.
bool IsShown(const OnboardingPointerPresenter::Pointer& view) {
    const Node* node = view.Transform.Get();
    return node != nullptr && node->ActiveSelf();
}

}  // namespace

OnboardingPointerPresenter::~OnboardingPointerPresenter() = default;

void OnboardingPointerPresenter::SetCanvas(Platform::UI::Canvas* value) {
    canvas = value ? Platform::Engine::WeakRef<Platform::UI::Canvas>(*value)
                   : Platform::Engine::WeakRef<Platform::UI::Canvas>();
}

// Adds to the pool without clearing it, so a second call enlarges the set of views.
void OnboardingPointerPresenter::SetPointers(const std::vector<Pointer>& views) {
    for (const Pointer& view : views) {
        auto state = std::make_shared<View>();
        state->pointer = view;
        SetShown(view, false);
        pool.push_back(std::move(state));
    }
}

void OnboardingPointerPresenter::SetInputBlocker(Platform::UI::Graphic* graphic) {
    inputBlocker = graphic ? Platform::Engine::WeakRef<Platform::UI::Graphic>(*graphic)
                           : Platform::Engine::WeakRef<Platform::UI::Graphic>();
    // No view is filed at setup, so the blocker starts out letting taps through; UpdateBlocker
    // switches it from then on.
    if (graphic) graphic->SetRaycastTarget(false);
}

void OnboardingPointerPresenter::OnEnable() {
    if (!controller || !controller->HasValue() || !controller->Value()) return;
    const std::shared_ptr<OnboardingPointerController> pointers = controller->Value();
    auto& active = pointers->ActivePointers();
    subscriptions.Add(active.ObserveAdd().Subscribe(
        [this](const auto& added) { OnPointerAdded(added.key, added.value); }));
    subscriptions.Add(active.ObserveRemove().Subscribe(
        [this](const auto& removed) { OnPointerRemoved(removed.key); }));
    // The two observers report later changes, so pointers that were already active are filed here.
    for (std::size_t i = 0; i < active.Items().Count(); ++i) {
        const auto& entry = active.Items().EntryAt(i);
        OnPointerAdded(entry.first, entry.second);
    }
}

void OnboardingPointerPresenter::OnDisable() {
    subscriptions.Clear();
    while (filed.Count() > 0) {
        // The anchor is copied because OnPointerRemoved erases the map entry it comes from. Each
        // pass removes one entry, which is what ends the loop.
        const SceneAnchor anchor = filed.EntryAt(filed.Count() - 1).first;
        OnPointerRemoved(anchor);
    }
}

void OnboardingPointerPresenter::OnPointerAdded(const SceneAnchor& anchor,
                                                const std::shared_ptr<OnboardingPointer>& pointer) {
    // Thrown before anything is modified, so the pool and the filed map stay as they were.
    if (pool.empty()) throw Platform::InvalidOperationException("Stack empty.");
    std::shared_ptr<View> view = std::move(pool.back());
    pool.pop_back();
    ++view->generation;
    // Filed before subscribing, because the anchor may report its object during Subscribe and
    // OnAnchorChanged ignores an anchor that is not filed.
    filed.Add(anchor, Filed{view, pointer, {}});
    Platform::Rx::Disposable subscription =
        anchor->Subscribe([this, anchor](const Platform::Engine::WeakRef<Node>& object) {
            OnAnchorChanged(anchor, object.Get());
        });
    // The callback can run inside Subscribe and change the map, so the entry is looked up again.
    // The subscription is kept only if this same view is still filed under the anchor; otherwise
    // it is disposed, since no entry would own it.
    Filed* entry = nullptr;
    if (filed.ContainsKey(anchor)) entry = &filed.At(anchor);
    if (entry && entry->view == view)
        entry->anchorSubscription = std::move(subscription);
    else
        subscription.Dispose();
}

void OnboardingPointerPresenter::OnAnchorChanged(const SceneAnchor& anchor, Node* object) {
    if (!filed.ContainsKey(anchor)) return;
    Filed& entry = filed.At(anchor);
    SetShown(entry.view->pointer, object != nullptr);
    if (object != nullptr && IsActiveAndEnabled()) {
        // Retires the routine started for the previous object. A fresh view goes from 0 to 1 when
        // filed and to 2 at its first object; a second object makes it 3, and the routine holding
        // 2 ends at its next check. The view must already be shown here, or Follow would return at
        // once.
        const std::uint64_t generation = ++entry.view->generation;
        static_cast<void>(StartRoutine(&OnboardingPointerPresenter::Follow, this, entry.view,
                                       anchor, entry.pointer, generation));
    }
    UpdateBlocker();
}

void OnboardingPointerPresenter::OnPointerRemoved(const SceneAnchor& anchor) {
    // A pointer that found no free view was never filed: there is nothing to take down.
    if (!filed.ContainsKey(anchor)) return;
    // Moved out first so that the view and the subscription outlive the erased entry. Raising the
    // generation then stops the follower before the view can be lent to another pointer.
    Filed entry = std::move(filed.At(anchor));
    filed.Remove(anchor);
    entry.anchorSubscription.Dispose();
    ++entry.view->generation;
    SetShown(entry.view->pointer, false);
    pool.push_back(std::move(entry.view));
    UpdateBlocker();
}

bool OnboardingPointerPresenter::IsBlockingInput() const {
    for (std::size_t i = 0; i < filed.Count(); ++i) {
        const Filed& entry = filed.EntryAt(i).second;
        if (IsShown(entry.view->pointer) && entry.pointer && entry.pointer->BlockOtherInput())
            return true;
    }
    return false;
}

void OnboardingPointerPresenter::UpdateBlocker() {
    if (auto* blocker = inputBlocker.Get()) blocker->SetRaycastTarget(IsBlockingInput());
}

// Holds shared ownership of the view and pointer across its waits, so removing the filed entry
// does not destroy them under the routine.
Platform::Tasks::Task<void> OnboardingPointerPresenter::Follow(
    OnboardingPointerPresenter* self, std::shared_ptr<View> view, SceneAnchor anchor,
    std::shared_ptr<OnboardingPointer> pointer, std::uint64_t generation,
    Platform::Tasks::CancellationToken token) {
    for (;;) {
        // The token ends with the presenter's enable period, so `self` is alive here.
        if (view->generation != generation || !IsShown(view->pointer) || !AnchorObject(anchor))
            co_return;
        self->Place(view->pointer, *pointer);
        if (!pointer->Text().empty())
            if (auto* text = view->pointer.Text.Get()) text->Set(pointer->Text());
        // Waiting for late update lets the next placement use the position the anchor reached
        // during that frame's updates.
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LateUpdate, token);
    }
}

// Example for angle 0 and no offset: an anchor of 100x40 with a centred pivot at local (350, 0), a
// 60x60 view and an 800x600 parent give d.x = 50 + 30 + 350 = 430. The limit is 400 - 30 = 370, so
// the view stops at x = 370 and the arrow sits at (430 - 370) - 30 = 30, on the side towards the
// anchor.
void OnboardingPointerPresenter::Place(const Pointer& view,
                                       const OnboardingPointer& pointer) const {
    Node* self = view.Transform.Get();
    Node* anchor = AnchorObject(pointer.GetSceneAnchor());
    if (!self || !anchor) return;
    const float theta = pointer.AngleFromAnchor() * DegreesToRadians;
    const Vector2 u{std::cos(theta), std::sin(theta)};

    Vector2 anchorSize{};
    Vector2 pivotOffset{};
    if (const auto* rect = Platform::UI::RectTransform::Find(*anchor)) {
        anchorSize = rect->Size();
        // Position refers to the pivot, and subtracting this offset leads to the centre: pivot (0,
        // 0) on a 100x40 anchor gives (-50, -20), so the centre lies at +50, +20.
        pivotOffset = Times(rect->Pivot() - Vector2{0.5f, 0.5f}, anchorSize);
    }
    const auto* ownRect = Platform::UI::RectTransform::Find(*self);
    const Vector2 size = ownRect ? ownRect->Size() : Vector2{};
    Node* parent = self->Parent();
    const auto* parentRect = parent ? Platform::UI::RectTransform::Find(*parent) : nullptr;
    const Vector2 parentSize = parentRect ? parentRect->Size() : Vector2{};

    float depth = 0.0f;
    if (activeCamera && activeCamera->HasValue()) {
        if (const auto* camera = activeCamera->Value().Get()) {
            if (!camera->Orthographic().IsOrthographic())
                throw Platform::NotImplementedException(
                    "Non-orthographic cameras are not supported");
            depth = camera->GetNode().Position().z;
        }
    }
    // The anchor is put at the overlay's depth before conversion to the parent's space: a camera
    // at z = -10 and a plane distance of 5 give -5.
    if (const auto* overlay = canvas.Get()) depth += overlay->PlaneDistance();
    Vector3 world = anchor->Position();
    world.z = depth;
    const Vector3 local3 = parent ? parent->InverseTransformPoint(world) : world;
    const Vector2 local{local3.x, local3.y};

    const Vector2 d = pointer.OffsetFromAnchor() + Times(anchorSize * 0.5f, u) +
                      Times(size * 0.5f, u) + local - pivotOffset;
    const Vector2 h = parentSize * 0.5f - size * 0.5f;
    // std::clamp needs its lower bound not to exceed the upper one. A view 500 wide in a parent
    // 400 wide gives h.x = -50; the max turns both bounds into 0 and the view is centred.
    const Vector2 p{std::clamp(d.x, -std::max(h.x, 0.0f), std::max(h.x, 0.0f)),
                    std::clamp(d.y, -std::max(h.y, 0.0f), std::max(h.y, 0.0f))};
    self->SetLocalPosition({p.x, p.y, 0.0f});
    if (Node* arrow = view.PointerTransform.Get()) {
        arrow->SetLocalRotation(pointer.AngleFromAnchor());
        // When nothing was clamped, d - p is zero and the arrow rests half a view size from the
        // centre, towards the anchor.
        const Vector2 arrowAt = (d - p) - Times(size * 0.5f, u);
        arrow->SetLocalPosition({arrowAt.x, arrowAt.y, 0.0f});
    }
}

void OnboardingPointerPresenter::OnPointerClick(Platform::UI::PointerEventData& data) {
    if (!controller || !controller->HasValue() || !controller->Value()) return;
    const auto& active = controller->Value()->ActivePointers().Items();
    for (std::size_t i = 0; i < active.Count(); ++i) {
        Node* object = AnchorObject(active.EntryAt(i).first);
        if (!object) continue;
        const auto* rect = Platform::UI::RectTransform::Find(*object);
        // An anchor without a rectangle, or one the tap misses, is passed over. So is one that
        // holds the tap but has no handler, leaving the tap to a later pointer.
        if (!rect || !rect->ContainsScreenPoint(data.position)) continue;
        if (auto* handler = object->GetComponentInChildren<Platform::UI::IPointerClickHandler>()) {
            handler->OnPointerClick(data);
            // Returning at once gives the tap to a single handler and avoids reading the active
            // list again after the handler may have changed it.
            return;
        }
    }
}

}  // namespace Qor::Onboarding
