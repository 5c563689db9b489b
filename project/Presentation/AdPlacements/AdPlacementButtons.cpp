/*
 * Gives the two income buttons their behaviour and holds the plain functions that the timed button
 * template calls. A click starts a coroutine that owns its placement, and the button does not wait
 * for it. The callbacks hold components and placements weakly and look them up at each call, so a
 * late one finds nothing and does nothing.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Forget.h"
#include "project/Presentation/AdPlacements/BoostIncomeButtonPresenter.h"
#include "project/Presentation/AdPlacements/InstantIncomeTimedAdPlacementButton.h"
#include "project/Presentation/AdPlacements/TimedAdPlacementButton.h"

namespace Qor::Falvenor::AdPlacements::Presentation {

namespace Detail {

// The placement is taken by value so that the coroutine frame owns it while the advertisement
// runs; a reference could dangle once the caller has returned. The bool result is dropped.
Platform::Tasks::Task<void> WatchTimedAd(
    std::shared_ptr<TimedAdPlacements::ITimedAdPlacement> placement) {
    Platform::Tasks::Task<bool> watching = placement->Watch();
    co_await std::move(watching);
}

void LogMismatchedPlacement(const TimedAdPlacements::ITimedAdPlacement&, const std::type_info&) {
    Platform::Log::Error(
        "The timed advertisement button got a placement of another type than its own; the "
        "button stays hidden.");
}

}  // namespace Detail

void InstantIncomeTimedAdPlacementButton::UpdateView(
    const std::shared_ptr<IInstantIncomeTimedAdPlacement>& ad,
    Platform::Rx::CompositeDisposable& subscriptions) {
    const Platform::Engine::WeakRef<InstantIncomeTimedAdPlacementButton> self(*this);
    // Goes into the set the base class clears before it shows the next placement, so an old
    // placement's reward cannot overwrite a newer one.
    subscriptions.Add(
        ad->Reward().Subscribe([self](const Items::IReadOnlyInventory::ItemPointer& reward) {
            InstantIncomeTimedAdPlacementButton* owner = self.Get();
            if (owner == nullptr) return;
            if (reward)
                owner->instantIncomeAmountPresenter.Present(*reward);
            else
                owner->instantIncomeAmountPresenter.Clear();
        }));
}

namespace {

Platform::Tasks::Task<void> WatchBuffAd(std::shared_ptr<IIncomeBuffAdPlacement> placement) {
    Platform::Tasks::Task<bool> watching = placement->WatchAd();
    co_await std::move(watching);
}

}  // namespace

// For example, 30 s left of 120 s gives 0.25, and 150 s of 120 s is held at 1. The maximum is
// tested first, so nothing is divided by zero.
float BoostIncomeButtonPresenter::Fraction(Platform::TimeSpan timeLeft,
                                           Platform::TimeSpan maxTime) {
    const double max = maxTime.TotalSeconds();
    if (!(max > 0)) return 0;
    const double fraction = timeLeft.TotalSeconds() / max;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void BoostIncomeButtonPresenter::OnModelChanged(
    const std::shared_ptr<IIncomeBuffAdPlacement>& model) {
    // Held strongly for OnUpdate to poll; the click callback gets only a weak pointer and does not
    // prolong the placement's life.
    placement = model;
    const std::weak_ptr<IIncomeBuffAdPlacement> buff = model;
    if (auto* live = button.Get())
        ModelSubscriptions().Add(live->OnClick().Subscribe([buff](const Platform::Rx::Unit&) {
            auto current = buff.lock();
            if (current && current->CanWatchAd().Value())
                Platform::Tasks::Forget(WatchBuffAd(std::move(current)));
        }));
}

// Without a placement OnUpdate returns early, so the slider keeps its last value.
void BoostIncomeButtonPresenter::OnModelChangedToNull() { placement.reset(); }

void BoostIncomeButtonPresenter::OnUpdate() {
    if (!placement) return;
    if (auto* live = slider.Get())
        live->SetValue(Fraction(placement->ActiveTimeLeft(), placement->MaxActiveTime()));
}

}  // namespace Qor::Falvenor::AdPlacements::Presentation
