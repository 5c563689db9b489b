#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Onboarding/Pointer/OnboardingPointer.h"
#include "common/Onboarding/ReactiveAssets/OnboardingPointerControllerReactiveAsset.h"
#include "platform/core/OrderedMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/Task.h"
#include "platform/ui/EventHandlers.h"

namespace Qor::UI {
class TextView;
}
namespace Qor::Platform::UI {
class Canvas;
class Graphic;
}  // namespace Qor::Platform::UI

namespace Qor::Onboarding {

// Shows the pointer controller's pointers on a fixed set of views laid out in the overlay.
//
// Views: SetPointers pools them (the last one is taken first) and hides them. While enabled, the
// presenter follows the controller its holder held at the enable: each added pointer takes a view
// and follows its anchor: the view is shown exactly while the anchor holds an object, and then,
// once at once and at every late update until the view is hidden or the anchor empties, it is
// placed beside the anchor and given the pointer's text (unless that is empty). A pointer added
// while every view is taken fails with InvalidOperationException "Stack empty." (to the caller of
// AddPointer, the controller still listing it); removing such a pointer, never shown, changes
// nothing. A removed pointer's view is hidden and pooled again. Disabling treats every pointer as
// removed; enabling again shows the active ones.
//
// Placement (vectors in the local units of the view's parent, products by component):
//   u = (cos a, sin a) for the angle a; A = the anchor's rectangle size and
//   F = (its pivot - (0.5, 0.5)) * A (both zero for an anchor without a rectangle);
//   P = the view's size, C = its parent's size; L = the anchor's position in the parent's space;
//   d = offset + A/2 * u + P/2 * u + L - F (the view's centre just outside the anchor);
//   p = d clamped per axis to +-(C/2 - P/2); the view moves to p, its arrow turns by a and sits
//   at (d - p) - P/2 * u, so it still points at the anchor when the view is held inside.
// A camera holder whose camera is not orthographic makes placement fail with
// NotImplementedException "Non-orthographic cameras are not supported" (logged; the view stays).
//
// Input: the blocker's hit-testing is on exactly while a shown view's pointer blocks other input.
// A tap the blocker catches reaches this component (an ancestor of the blocker), which hands it to
// the first tap handler on the first active pointer's anchor (in the controller's order) whose
// rectangle holds the tap, searching the anchor's object and its descendants.
class OnboardingPointerPresenter final : public Platform::Engine::Component,
                                         public Platform::UI::IPointerClickHandler {
public:
    // A view laid out in the overlay: the view itself, its arrow (a child) and its text.
    struct Pointer {
        Platform::Engine::WeakRef<Platform::Engine::Node> Transform;
        Platform::Engine::WeakRef<Platform::Engine::Node> PointerTransform;
        Platform::Engine::WeakRef<UI::TextView> Text;
    };

    ~OnboardingPointerPresenter() override;

    // Scene data, set before the overlay is enabled.
    void SetCanvas(Platform::UI::Canvas* value);
    void SetActiveCamera(std::shared_ptr<const Cameras::CameraReactiveAsset> camera) {
        activeCamera = std::move(camera);
    }
    void SetController(std::shared_ptr<OnboardingPointerControllerReactiveAsset> value) {
        controller = std::move(value);
    }
    void SetPointers(const std::vector<Pointer>& views);
    void SetInputBlocker(Platform::UI::Graphic* graphic);

    // Places `view` for `pointer` now (what each run of a view's follower does).
    void Place(const Pointer& view, const OnboardingPointer& pointer) const;

    void OnPointerClick(Platform::UI::PointerEventData& data) override;

    std::size_t FreeCount() const noexcept { return pool.size(); }
    bool IsBlockingInput() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct View {
        Pointer pointer;
        std::uint64_t generation = 0;  // grows whenever the view is filed, refiled or freed
    };
    struct Filed {
        std::shared_ptr<View> view;
        std::shared_ptr<OnboardingPointer> pointer;
        Platform::Rx::Disposable anchorSubscription;
    };

    void OnPointerAdded(const SceneAnchor& anchor,
                        const std::shared_ptr<OnboardingPointer>& pointer);
    void OnAnchorChanged(const SceneAnchor& anchor, Platform::Engine::Node* object);
    void OnPointerRemoved(const SceneAnchor& anchor);
    void UpdateBlocker();
    static Platform::Tasks::Task<void> Follow(OnboardingPointerPresenter* self,
                                              std::shared_ptr<View> view, SceneAnchor anchor,
                                              std::shared_ptr<OnboardingPointer> pointer,
                                              std::uint64_t generation,
                                              Platform::Tasks::CancellationToken token);

    Platform::Engine::WeakRef<Platform::UI::Canvas> canvas;
    std::shared_ptr<const Cameras::CameraReactiveAsset> activeCamera;
    std::shared_ptr<OnboardingPointerControllerReactiveAsset> controller;
    Platform::Engine::WeakRef<Platform::UI::Graphic> inputBlocker;
    std::vector<std::shared_ptr<View>> pool;
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::OrderedMap<SceneAnchor, Filed> filed;
};

}  // namespace Qor::Onboarding
