/*
 * Checks two things built around an inventory: the wrapper that sends additions through a
 * processing pipeline, and the listener that turns changes into analytics events. The wrapper
 * tests add through the outer inventory and then read amounts and faucets from the inner one, so
 * they see what came out of the pipeline. The listener test changes a plain inventory and compares
 * the recorded events as text lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionAnalyticsListener.h"
#include "common/Inventory/ProcessingInventory.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/rx/Operators.h"

namespace Qor::Items {
namespace {

using Items = std::vector<IReadOnlyInventory::ItemPointer>;

// The wrapper is initialized from the two pointers above it, so it must stay declared after them.
// Keeping those pointers lets a test add processors and watch the inner inventory directly.
struct Fixture {
    std::shared_ptr<Inventory> inner = std::make_shared<Inventory>();
    std::shared_ptr<ProcessingPipelines::ProcessingPipeline<Items>> pipeline =
        std::make_shared<ProcessingPipelines::ProcessingPipeline<Items>>();
    ProcessingInventory inventory{inner, pipeline};
    double Amount(const char* id) const { return inner->GetItem(id)->Amount().ToDouble(); }
};

TEST(ProcessingInventory, AnEmptyPipelineAddsExactlyTheGivenItem) {
    Fixture f;
    std::vector<std::string> faucets;
    auto adds = f.inner->ObserveAdd().Subscribe(
        [&](const InventoryItemEvent& e) { faucets.push_back(e.faucetOrSink); });
    f.inventory.Add("coin", BigDouble(5), "quest");
    EXPECT_EQ(f.Amount("coin"), 5.0);
    EXPECT_EQ(faucets, (std::vector<std::string>{"quest"}));
}

TEST(ProcessingInventory, AddsWhatThePipelineMakesWithTheSameFaucetAndNeverProcessesRemovals) {
    Fixture f;
    auto doubled = f.pipeline->AddProcessor(
        [](Items& items) {
            // Holds its own pointer to the item, because clear() drops the one in the list and the
            // id and amount are still needed below.
            const auto first = items.front();
            items.clear();
            items.push_back(std::make_shared<const InventoryItem>(first->UniqueId(),
                                                                  first->Amount() * BigDouble(2)));
            items.push_back(std::make_shared<const InventoryItem>("bonus-gem", 1));
        },
        Platform::Rx::Never<Platform::Rx::Unit>(), 0);
    std::vector<std::string> faucets;
    auto adds = f.inner->ObserveAdd().Subscribe(
        [&](const InventoryItemEvent& e) { faucets.push_back(e.faucetOrSink); });
    f.inventory.Add("coin", BigDouble(5), "shop");
    EXPECT_EQ(f.Amount("coin"), 10.0);
    EXPECT_EQ(f.Amount("bonus-gem"), 1.0);
    // One addition became two items, 5 doubled to 10 coins and one bonus gem, and both arrive with
    // the caller's faucet.
    EXPECT_EQ(faucets, (std::vector<std::string>{"shop", "shop"}));
    // Removing 4 from 10 leaves 6. Had the removal been doubled as well, 2 would be left.
    EXPECT_TRUE(f.inventory.TryRemove("coin", BigDouble(4), "spend"));
    EXPECT_EQ(f.Amount("coin"), 6.0);
    // The doubling processor calls front() and so needs a list with an item in it, which means
    // this clearing one has to run after it. With an empty result the addition changes nothing and
    // the amount stays 6.
    auto nothing = f.pipeline->AddProcessor([](Items& items) { items.clear(); },
                                            Platform::Rx::Never<Platform::Rx::Unit>(), 10);
    f.inventory.Add("coin", BigDouble(5), "shop");
    EXPECT_EQ(f.Amount("coin"), 6.0);
}

// Flattens each event to one line of text so that a whole sequence can be compared at once.
class RecordingAnalytics final : public Platform::Kits::NullAnalyticsService {
public:
    std::vector<std::string> events;
    using NullAnalyticsService::LogEvent;
    void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
        events.push_back(name + " " + p + "=" + v);
    }
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        std::string line(name);
        for (const auto& [key, value] : parameters) {
            line += " " + key + "=";
            // At most one of the two checks matches. Doubles get the six decimals of
            // std::to_string, so 100 reads 100.000000, strings are quoted, and a value of another
            // type leaves nothing after the equals sign.
            if (const auto* d = std::get_if<double>(&value)) line += std::to_string(*d);
            if (const auto* s = std::get_if<std::string>(&value)) line += "'" + *s + "'";
        }
        events.push_back(line);
    }
};

TEST(InventoryItemCollectionAnalyticsListener, SendsOneEventPerChangeOfAWatchedId) {
    auto inventory = std::make_shared<Inventory>();
    inventory->Add("soft-currency", BigDouble(7), "before");  // before the watch: not reported
    auto analytics = std::make_shared<RecordingAnalytics>();
    InventoryItemCollectionAnalyticsListener listener(inventory, analytics, {"soft-currency"});
    listener.Initialize();
    inventory->Add("soft-currency", BigDouble(100), "shop");
    // Neither a zero change nor the unwatched gem below may produce an event.
    inventory->Add("soft-currency", BigDouble(0), "nothing");
    inventory->Add("gem", BigDouble(3), "shop");
    // An empty sink is still reported, as source='', and removals carry a negative amount.
    EXPECT_TRUE(inventory->TryRemove("soft-currency", BigDouble(30), ""));
    EXPECT_TRUE(inventory->TryRemove("soft-currency", BigDouble(7), "upgrade"));
    EXPECT_EQ(analytics->events, (std::vector<std::string>{
                                     "soft_currency_added amount=100.000000 source='shop'",
                                     "soft_currency_removed amount=-30.000000 source=''",
                                     "soft_currency_removed amount=-7.000000 source='upgrade'"}));
    listener.Dispose();
    // After Dispose the same kind of change goes unreported, so the count stays at three.
    inventory->Add("soft-currency", BigDouble(1), "shop");
    EXPECT_EQ(analytics->events.size(), 3u);
}

}  // namespace
}  // namespace Qor::Items
