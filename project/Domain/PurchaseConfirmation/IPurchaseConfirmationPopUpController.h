#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Falvenor::PurchaseConfirmation {

using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;

// Asks the player to confirm a purchase paid with one inventory item. The answer is true when the
// player confirmed and the price was taken; the caller then grants what it sells.
class IPurchaseConfirmationPopUpController : public virtual Object {
public:
    static constexpr std::string_view BuySingleItemTitle = "Buy Item";
    static constexpr std::string_view BuyMultipleItemsTitle = "Buy Items";

    virtual Platform::Tasks::Task<bool> AwaitPurchaseConfirmation(ItemPointer cost,
                                                                  ItemPointer reward,
                                                                  std::string title,
                                                                  std::string sinkName) = 0;
    virtual Platform::Tasks::Task<bool> AwaitPurchaseConfirmation(ItemPointer cost,
                                                                  std::vector<ItemPointer> rewards,
                                                                  std::string title,
                                                                  std::string sinkName) = 0;
    virtual Platform::Tasks::Task<bool> AwaitPurchaseConfirmationWithText(ItemPointer cost,
                                                                          std::string rewardText,
                                                                          std::string title,
                                                                          std::string sinkName) = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<ItemPointer>& Cost() = 0;
    // Absent while idle and for a request with a reward text.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::vector<ItemPointer>>>&
    Rewards() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::string>>& Title() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::string>>& RewardText() = 0;
    virtual void CancelPurchase() = 0;
    virtual void ConfirmPurchase() = 0;
};

}  // namespace Qor::Falvenor::PurchaseConfirmation
