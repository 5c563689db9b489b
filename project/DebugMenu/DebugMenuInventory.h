#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"

namespace Qor::Falvenor::DebugControls {

// The debug menu's inventory controls: adds or removes an amount of an item, with the source
// (faucet or sink) "DebugMenu".
//
// The amount field's text is parsed as a big number (BigDouble::Parse); a text that is not one
// fails with that parse's error and changes nothing. RemoveItem takes the amount only when the
// inventory can afford it (false otherwise). Main thread only.
class DebugMenuInventory final {
public:
    static constexpr const char* Source = "DebugMenu";

    explicit DebugMenuInventory(std::shared_ptr<Items::IInventory> inventory);

    void AddItem(const std::string& itemId);
    bool RemoveItem(const std::string& itemId);

    // The amount field's text.
    std::string amount = "1";
    // The item ids the menu offers.
    std::vector<std::string> itemIds = {"soft-currency", "hard-currency", "gear-chest-keys"};

    const std::shared_ptr<Items::IInventory>& Inventory() const noexcept { return inventory; }

private:
    std::shared_ptr<Items::IInventory> inventory;
};

}  // namespace Qor::Falvenor::DebugControls
