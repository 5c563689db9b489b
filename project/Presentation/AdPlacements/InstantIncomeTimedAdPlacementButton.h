#pragma once
#include <memory>

#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "project/Domain/AdPlacements/InstantIncomeTimedAdPlacement.h"
#include "project/Presentation/AdPlacements/TimedAdPlacementButton.h"

namespace Qor::Falvenor::AdPlacements::Presentation {

// The instant-income offer's button: besides the timed button's behaviour it shows each value of
// the placement's Reward (item sprite, colours and amount) with InstantIncomeAmountPresenter.
class InstantIncomeTimedAdPlacementButton final
    : public TimedAdPlacementButton<IInstantIncomeTimedAdPlacement> {
public:
    // --- scene data ---
    Items::InventoryItemAmountPresenter& InstantIncomeAmountPresenter() noexcept {
        return instantIncomeAmountPresenter;
    }

protected:
    void UpdateView(const std::shared_ptr<IInstantIncomeTimedAdPlacement>& ad,
                    Platform::Rx::CompositeDisposable& subscriptions) override;

private:
    Items::InventoryItemAmountPresenter instantIncomeAmountPresenter;
};

}  // namespace Qor::Falvenor::AdPlacements::Presentation
