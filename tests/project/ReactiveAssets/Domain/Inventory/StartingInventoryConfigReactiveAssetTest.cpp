/*
 * Follows a starting inventory from its text form through the asset and the bootstrapping
 * container into an inventory. The asset is listed in the container, which then gives out the
 * asset's record by type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Inventory/Inventory.h"
#include "project/ReactiveAssets/Domain/Inventory/StartingInventoryConfigReactiveAsset.h"

namespace Qor::Grubbletin::Inventory {
namespace {

// Takes comma-separated entries, each an item id and an amount joined by a colon.
std::shared_ptr<StartingInventoryConfig> Config(const char* items) {
    auto config = std::make_shared<StartingInventoryConfig>();
    config->StartingInventory = Items::SerializableInventoryItemCollection::Parse(items);
    return config;
}

TEST(StartingInventoryConfigAsset, BindsItsRecordForTheStartUpToAddToTheInventory) {
    // One id appears twice, and the inventory must end with a single item of 100 + 5 = 105 beside
    // the 2 keys, so two items in all.
    const auto config = Config("soft-currency:100,gear-chest-keys:2,soft-currency:5");
    auto asset = ReactiveAssets::LoadAsset<StartingInventoryConfigReactiveAsset>("", config);
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>(
        Bootstrapping::BootstrappingContainer::AssetList{asset});

    const auto bound = container->Get<StartingInventoryConfig>();
    ASSERT_EQ(bound, config);
    Items::Inventory inventory;
    inventory.Add(bound->StartingInventory);
    EXPECT_EQ(inventory.GetItem("soft-currency")->Amount(), BigDouble(105));
    EXPECT_EQ(inventory.GetItem("gear-chest-keys")->Amount(), BigDouble(2));
    EXPECT_EQ(inventory.Items().size(), 2u);
}

}  // namespace
}  // namespace Qor::Grubbletin::Inventory
