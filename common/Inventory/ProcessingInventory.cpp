/*
 * Routes additions through a pipeline before they reach the wrapped inventory, and separately
 * reports amount changes of chosen items to analytics. Add hands its item to Process, which
 * refills one member list and lets the pipeline edit it, then forwards the entries one by one. The
 * analytics listener subscribes in Initialize and compares each new amount with the last one it
 * saw; its subscriptions run until Dispose or destruction.
 */
#include "common/Inventory/ProcessingInventory.h"

#include <utility>

#include "common/Inventory/InventoryItemCollectionAnalyticsListener.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Items {

ProcessingInventory::ProcessingInventory(std::shared_ptr<IInventory> decorated,
                                         std::shared_ptr<ItemListPipeline> processingPipeline)
    : decorated(std::move(decorated)), processingPipeline(std::move(processingPipeline)) {
    // The parameters have the members' names and are already moved from, so the checks must read
    // the members through this->.
    if (!this->decorated) throw Platform::ArgumentNullException("decorated");
    if (!this->processingPipeline) throw Platform::ArgumentNullException("processingPipeline");
    items.reserve(1);
}

// The result is a reference to the member list, so a caller that needs it beyond the next Process
// call must copy it.
const std::vector<IReadOnlyInventory::ItemPointer>& ProcessingInventory::Process(ItemPointer item) {
    items.clear();
    items.push_back(std::move(item));
    processingPipeline->Process(items);
    return items;
}

const std::vector<IReadOnlyInventory::ItemPointer>& ProcessingInventory::Process(
    const std::vector<ItemPointer>& given) {
    items.clear();
    items.insert(items.end(), given.begin(), given.end());
    processingPipeline->Process(items);
    return items;
}

void ProcessingInventory::Add(ItemPointer item, std::string_view faucet) {
    if (!item) throw Platform::ArgumentNullException("item");
    // Handlers run during the loop may change or free the text behind the view, so the loop uses
    // its own copy.
    const std::string source(faucet);
    // By index, with the size read each time: an addition made from inside an add handler
    // refills the same list, and must not leave this loop reading freed entries.
    const std::vector<ItemPointer>& processed = Process(std::move(item));
    for (std::size_t i = 0; i < processed.size(); ++i) {
        // The copied pointer keeps the item alive even if the list drops its entry during the
        // call.
        ItemPointer next = processed[i];
        decorated->Add(std::move(next), source);
    }
}

InventoryItemCollectionAnalyticsListener::InventoryItemCollectionAnalyticsListener(
    std::shared_ptr<IReadOnlyInventory> playerInventory,
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
    std::vector<std::string> itemsToObserve)
    : playerInventory(std::move(playerInventory)),
      analyticsService(std::move(analyticsService)),
      itemsToObserve(std::move(itemsToObserve)) {
    if (!this->playerInventory) throw Platform::ArgumentNullException("playerInventory");
    if (!this->analyticsService) throw Platform::ArgumentNullException("analyticsService");
}

// The handlers hold raw pointers to the inventory and the analytics service, so they must be
// disconnected before those members are released.
InventoryItemCollectionAnalyticsListener::~InventoryItemCollectionAnalyticsListener() {
    disposables.Dispose();
}

namespace {
// Joins id and suffix, then turns '-' and ' ' into '_' throughout: the id "soft-currency"
// contributes "soft_currency".
std::string EventName(const std::string& id, std::string_view suffix) {
    std::string name = id + std::string(suffix);
    for (char& c : name)
        if (c == '-' || c == ' ') c = '_';
    return name;
}
}  // namespace

// Makes one subscription per observed id. Calling it again without Dispose in between adds a
// second set, and each change would then be logged twice.
void InventoryItemCollectionAnalyticsListener::Initialize() {
    for (const auto& id : itemsToObserve) {
        // The starting amount is read before subscribing, so the first event reports only its own
        // change. The shared pointer lets the handler update the value although its captures are
        // const.
        auto previous = std::make_shared<BigDouble>(playerInventory->GetItem(id)->Amount());
        auto changes =
            Platform::Rx::Merge(playerInventory->ObserveAdd(), playerInventory->ObserveRemove());
        IReadOnlyInventory* inventory = playerInventory.get();
        Platform::Kits::IAnalyticsService* analytics = analyticsService.get();
        disposables.Add(
            changes.Subscribe([id, previous, inventory, analytics](const InventoryItemEvent& e) {
                if (!e.item || e.item->UniqueId() != id) return;
                const BigDouble current = inventory->GetItem(id)->Amount();
                const BigDouble before = *previous;
                *previous = current;
                // An event that leaves the total unchanged logs nothing.
                if (current == before) return;
                const std::string name = EventName(
                    id, current > before ? CurrencyAddedEventName : CurrencyRemovedEventName);
                Platform::Kits::IAnalyticsService::Parameters parameters;
                // The difference is signed: going from 130 to 50 logs -80 under the removed name.
                parameters.Add("amount", (current - before).ToDouble());
                parameters.Add("source", e.faucetOrSink);
                analytics->LogEvent(name, parameters);
            }));
    }
}

void InventoryItemCollectionAnalyticsListener::Dispose() { disposables.Clear(); }

}  // namespace Qor::Items
