/*
 * Shows active tooltips on pooled views and keeps each view beside its anchor. The collection
 * presenter listens to the controller's dictionary and moves views between tooltipPresenterPool
 * and activePresenters as tooltips come and go. Setting a view's model hands it the tooltip, and
 * Place then computes its position, both on a model change and at each late update.
 */
#include "common/Tooltips/Presentation/TooltipPresenters.h"

#include <algorithm>

#include "common/UI/TextView.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Tooltips::Presentation {

void TooltipPresenter::SetTextView(UI::TextView* view) {
    textView = view ? Platform::Engine::WeakRef<UI::TextView>(*view)
                    : Platform::Engine::WeakRef<UI::TextView>();
}

void TooltipPresenter::OnModelChanged(const std::shared_ptr<Tooltip>& model) {
    if (auto* view = textView.Get()) view->Set(model->Text());
    // Placing at once keeps the new text from waiting at the previous position until the next late
    // update.
    Place();
}

void TooltipPresenter::OnLateUpdate() { Place(); }

void TooltipPresenter::Place() {
    // A pooled view has a null model, so there may be nothing to place.
    if (!Model().HasValue() || !Model().Value()) return;
    const auto& tooltip = *Model().Value();
    if (activeCamera && activeCamera->HasValue()) {
        const auto* camera = activeCamera->Value().Get();
        if (camera && !camera->Orthographic().IsOrthographic())
            throw Platform::NotImplementedException("Non-orthographic cameras are not supported");
    }
    if (!tooltip.SceneAnchor() || !tooltip.SceneAnchor()->HasValue()) return;
    Platform::Engine::Node* anchor = tooltip.SceneAnchor()->Value().Get();
    if (!anchor) return;
    Platform::Engine::Node& self = GetNode();
    Platform::Engine::Node* parent = self.Parent();
    const Platform::Vector3 world = anchor->Position();
    // Without a parent, local and world coordinates are the same.
    Platform::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    if (const auto* rect = Platform::UI::RectTransform::Find(*anchor)) {
        const Platform::Vector2 size = rect->Size();
        // A rectangle's position is that of its pivot. For pivot (0, 0) and size 100 by 40 this
        // adds 50 and 20, which gives the centre.
        local.x -= (rect->Pivot().x - 0.5f) * size.x;
        local.y -= (rect->Pivot().y - 0.5f) * size.y;
    }
    float x = tooltip.OffsetFromAnchor().x + local.x;
    float y = tooltip.OffsetFromAnchor().y + local.y;
    const auto* parentRect = parent ? Platform::UI::RectTransform::Find(*parent) : nullptr;
    const auto* ownRect = Platform::UI::RectTransform::Find(self);
    if (parentRect) {
        const Platform::Vector2 parentSize = parentRect->Size();
        const Platform::Vector2 ownSize = ownRect ? ownRect->Size() : Platform::Vector2{};
        // For a parent 800 wide and a view 200 wide the limit is 300, so an x of 350 becomes 300.
        // A view larger than its parent would give a negative limit and put clamp's bounds in the
        // wrong order, which is undefined; the max makes it 0.
        const float limitX = std::max(0.0f, parentSize.x / 2.0f - ownSize.x / 2.0f);
        const float limitY = std::max(0.0f, parentSize.y / 2.0f - ownSize.y / 2.0f);
        x = std::clamp(x, -limitX, limitX);
        y = std::clamp(y, -limitY, limitY);
    }
    self.SetLocalPosition({x, y, 0.0f});
}

void TooltipCollectionPresenter::SetTooltipPresenters(
    const std::vector<TooltipPresenter*>& presenters) {
    for (auto* presenter : presenters) {
        if (!presenter) continue;
        // The pool holds weak handles, so it does not keep a view alive. Views are taken from the
        // back, the last one given first.
        tooltipPresenterPool.emplace_back(*presenter);
        presenter->GetNode().SetActive(false);
    }
}

void TooltipCollectionPresenter::OnModelChanged(const std::shared_ptr<ITooltipController>& model) {
    auto& tooltips = model->ActiveTooltips();
    ModelSubscriptions().Add(tooltips.ObserveAdd().Subscribe([this](const auto& added) {
        TooltipPresenter* presenter = nullptr;
        // A handle whose view is gone reads null; it is dropped from the pool and the next one is
        // tried.
        while (!presenter && !tooltipPresenterPool.empty()) {
            presenter = tooltipPresenterPool.back().Get();
            tooltipPresenterPool.pop_back();
        }
        if (!presenter) {
            Platform::Log::Warning(Platform::Format(
                "No free tooltip view: the tooltip \"{0}\" is not shown.", added.value->Text()));
            return;
        }
        presenter->GetNode().SetActive(true);
        presenter->Model().Set(added.value);
        activePresenters.emplace_back(*presenter);
    }));
    ModelSubscriptions().Add(tooltips.ObserveRemove().Subscribe([this](const auto& removed) {
        for (auto it = activePresenters.begin(); it != activePresenters.end(); ++it) {
            TooltipPresenter* presenter = it->Get();
            // Tooltips are matched by pointer, not by text. One that found no free view matches
            // nothing, and the loop ends without a change.
            if (!presenter || presenter->Model().Value() != removed.value) continue;
            // Erasing invalidates the iterator, so the steps below use the presenter pointer read
            // earlier, and the return leaves the loop before the iterator is advanced.
            activePresenters.erase(it);
            presenter->Model().Set(nullptr);
            presenter->GetNode().SetActive(false);
            tooltipPresenterPool.emplace_back(*presenter);
            return;
        }
    }));
}

}  // namespace Qor::Tooltips::Presentation
