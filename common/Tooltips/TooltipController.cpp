/*
 * Shows tooltips on anchors and takes each one off again through a single exit, RemoveAtOnce.
 * Three triggers lead there: the tooltip's timer, its anchor reading empty, and an AddTooltip call
 * that clears the others. The entry in tooltipSubscriptions, keyed by the record's address, marks
 * a tooltip as active, so a second trigger for the same one finds no entry and does nothing.
 * Records go back to the pool and are reused, which is why a timer must be cancelled before its
 * record is released.
 */
#include "common/Tooltips/TooltipController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"

namespace Qor::Tooltips {

namespace {

// The wait holds only weak pointers, so a pending timer keeps neither controller nor record alive.
// The removal comes in as a callback because RemoveAtOnce is private to the controller.
Platform::Tasks::Task<void> RemoveAfter(
    std::weak_ptr<TooltipController> owner, std::weak_ptr<Tooltip> tooltip, float seconds,
    Platform::Tasks::CancellationToken token,
    std::function<void(TooltipController&, const std::shared_ptr<Tooltip>&)> remove) {
    // Negative and NaN durations both become 0.
    co_await Platform::Tasks::Delay(std::max(0.0, static_cast<double>(seconds)), token);
    const auto controller = owner.lock();
    const auto target = tooltip.lock();
    // The token check matters even when both locks succeed: a removed record lives on in the pool
    // and may already serve another tooltip.
    if (!controller || !target || token.IsCancellationRequested()) co_return;
    remove(*controller, target);
}

}  // namespace

TooltipController::~TooltipController() { Dispose(); }

void TooltipController::Dispose() {
    for (auto& [tooltip, active] : tooltipSubscriptions) active.timer.Cancel();
}

void TooltipController::AddTooltip(TooltipAnchor sceneAnchor, Platform::Vector2 distanceFromAnchor,
                                   float showSeconds, const std::string& text,
                                   bool clearAllOtherTooltips,
                                   const std::vector<std::string>& textArguments) {
    if (!sceneAnchor) throw Platform::ArgumentNullException("sceneAnchor");
    if (clearAllOtherTooltips) {
        // Copied out first, because RemoveAtOnce takes entries out of the dictionary this loop
        // walks.
        std::vector<std::shared_ptr<Tooltip>> all;
        for (const auto& [anchor, tooltip] : activeTooltips.Items()) all.push_back(tooltip);
        for (const auto& tooltip : all) RemoveAtOnce(tooltip);
    }
    std::shared_ptr<Tooltip> tooltip;
    if (!tooltipPool.empty()) {
        tooltip = std::move(tooltipPool.back());
        tooltipPool.pop_back();
    } else {
        tooltip = std::make_shared<Tooltip>();
    }
    try {
        tooltip->Set(sceneAnchor, distanceFromAnchor, text, textArguments);
        activeTooltips.Add(sceneAnchor, tooltip);
    } catch (...) {
        tooltipPool.push_back(std::move(tooltip));
        throw;
    }
    // The entry must exist before Subscribe, since a removal during that call looks it up, and its
    // absence afterwards is the sign that the anchor was empty.
    tooltipSubscriptions[tooltip.get()].subscriptions =
        std::make_unique<Platform::Rx::CompositeDisposable>();
    std::weak_ptr<Tooltip> weak = tooltip;
    // The current value arrives inside Subscribe: an empty anchor removes the tooltip there.
    auto watch = sceneAnchor->Subscribe(
        [this, weak](const Platform::Engine::WeakRef<Platform::Engine::Node>& node) {
            if (node.IsAlive()) return;
            if (const auto target = weak.lock()) RemoveAtOnce(target);
        });
    // That removal ran before the watch was stored, so the watch has to be disposed here by hand.
    if (!tooltipSubscriptions.contains(tooltip.get())) {
        watch.Dispose();
        throw Platform::ArgumentException("The tooltip's anchor is empty.", "sceneAnchor");
    }
    tooltipSubscriptions[tooltip.get()].subscriptions->Add(std::move(watch));
    auto found = tooltipSubscriptions.find(tooltip.get());
    std::function<void(TooltipController&, const std::shared_ptr<Tooltip>&)> remove =
        [](TooltipController& controller, const std::shared_ptr<Tooltip>& target) {
            controller.RemoveAtOnce(target);
        };
    // The controller must be owned by a shared_ptr; otherwise this weak pointer is empty and the
    // timer ends without removing anything.
    auto timer = RemoveAfter(weak_from_this(), weak, showSeconds, found->second.timer.Token(),
                             std::move(remove));
    Platform::Tasks::Forget(std::move(timer));
}

void TooltipController::RemoveAtOnce(const std::shared_ptr<Tooltip>& tooltip) {
    auto found = tooltipSubscriptions.find(tooltip.get());
    if (found == tooltipSubscriptions.end()) return;
    // Taken out of the map before any call that could lead back here, so a nested removal returns
    // early.
    Active active = std::move(found->second);
    tooltipSubscriptions.erase(found);
    active.timer.Cancel();
    // The anchor is read from the record, so the record is pooled last.
    activeTooltips.Remove(tooltip->SceneAnchor());
    if (active.subscriptions) active.subscriptions->Dispose();
    tooltipPool.push_back(tooltip);
}

}  // namespace Qor::Tooltips
