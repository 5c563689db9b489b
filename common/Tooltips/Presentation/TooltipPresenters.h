#pragma once
#include <memory>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/Tooltips/ITooltipController.h"
#include "common/Tooltips/Tooltip.h"
#include "platform/engine/WeakRef.h"

namespace Qor::UI {
class TextView;
}

namespace Qor::Tooltips::Presentation {

// One tooltip view. When a model arrives the text view shows its text; from then on, at every
// late update while the model stays, the view is placed over its anchor: the anchor's world
// position in the local space of the view's parent (moved to the centre of the anchor's
// rectangle when the anchor is a user-interface element), plus the tooltip's offset, clamped per
// axis to +-(parent size / 2 - own size / 2) so that the view stays inside its parent. An empty
// anchor leaves the view where it is.
//
// The placement assumes the user-interface camera (the holder set with SetActiveCamera) projects
// orthographically: while it holds a camera of another projection every placement fails with a
// NotImplementedException "Non-orthographic cameras are not supported" (logged by the engine at
// each late update), and the view does not move. Without a holder or a camera in it the view is
// placed as for an orthographic one.
class TooltipPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<Tooltip>> {
public:
    void SetTextView(UI::TextView* view);
    // Scene data: the holder of the user-interface camera.
    void SetActiveCamera(std::shared_ptr<const Cameras::CameraReactiveAsset> camera) {
        activeCamera = std::move(camera);
    }
    // Places the view now (what each late update does).
    void Place();

protected:
    void OnModelChanged(const std::shared_ptr<Tooltip>& model) override;
    void OnLateUpdate() override;

private:
    Platform::Engine::WeakRef<UI::TextView> textView;
    std::shared_ptr<const Cameras::CameraReactiveAsset> activeCamera;
};

// Shows the controller's tooltips on a fixed set of pooled views. An added tooltip takes a free
// view (activated, given the tooltip); a removed one frees the view that shows it (model cleared,
// deactivated, pooled again). When every view is taken, a further tooltip is not shown and the
// warning "No free tooltip view: the tooltip \"{0}\" is not shown." is logged with its text; the
// tooltip itself stays active in the controller.
class TooltipCollectionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ITooltipController>> {
public:
    // Scene data: the views, each pooled and deactivated at once.
    void SetTooltipPresenters(const std::vector<TooltipPresenter*>& presenters);
    std::size_t FreeCount() const noexcept { return tooltipPresenterPool.size(); }

protected:
    void OnModelChanged(const std::shared_ptr<ITooltipController>& model) override;

private:
    std::vector<Platform::Engine::WeakRef<TooltipPresenter>> tooltipPresenterPool;
    std::vector<Platform::Engine::WeakRef<TooltipPresenter>> activePresenters;
};

}  // namespace Qor::Tooltips::Presentation
