#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/RandomShop/IRandomShopItemController.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Task.h"

namespace Qor::RandomShop {

// A random shop run as a live-ops event: the offers it shows and its two kinds of redraw.
class IRandomShopController : public LiveOpsEvents::ILiveOpsEventController {
public:
    virtual const RandomShopConfig& Config() const = 0;
    // The shown offers in list order.
    virtual std::vector<std::shared_ptr<IRandomShopItemController>> Items() const = 0;
    // One empty value after each change of the shown set.
    virtual Platform::Rx::IObservable<Platform::Rx::Unit>& OnItemsChanged() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordReroll() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanRerollWithAd() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& RerollsWithAdCount() = 0;
    // A paid redraw; does nothing when the price cannot be paid.
    virtual void Reroll() = 0;
    // A redraw for watching an advertisement; false when none is left or it was not watched.
    virtual Platform::Tasks::Task<bool> TryRerollWithAd() = 0;

protected:
    IRandomShopController() = default;
};

}  // namespace Qor::RandomShop
