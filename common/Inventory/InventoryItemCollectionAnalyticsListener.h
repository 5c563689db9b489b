#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IReadOnlyInventory.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Items {

// Sends one analytics event per change of each watched id: "<id>_added" or "<id>_removed" (every
// "-" and blank of the name written "_") with "amount" (the change, negative for a removal) and
// "source" (the faucet or sink). A change that leaves the amount equal sends nothing. Changes
// before Initialize are not reported.
class InventoryItemCollectionAnalyticsListener final : public IInitializable,
                                                       public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view CurrencyAddedEventName = "_added";
    static constexpr std::string_view CurrencyRemovedEventName = "_removed";

    // A null inventory or service is an ArgumentNullException.
    InventoryItemCollectionAnalyticsListener(
        std::shared_ptr<IReadOnlyInventory> playerInventory,
        std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
        std::vector<std::string> itemsToObserve);
    ~InventoryItemCollectionAnalyticsListener() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<IReadOnlyInventory> playerInventory;
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService;
    std::vector<std::string> itemsToObserve;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Items
