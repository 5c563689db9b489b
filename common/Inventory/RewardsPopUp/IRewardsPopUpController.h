#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/InventoryItemRange.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Items {

// The model of the rewards pop-up: the one pop-up in which features that hand out several items
// at once (an advertisement reward, a claim, a daily reward) show them under a title and wait
// until the player closes it. The pop-up scene's presenter reads Title and Rewards and calls
// ClosePopUp when the player closes it. One pop-up is open at a time; later requests wait.
class IRewardsPopUpController : public virtual Object {
public:
    using ItemPointer = std::shared_ptr<const IInventoryItem>;

    // The title of the current (or last) pop-up; empty before the first.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() = 0;
    // The rewards of the current (or last) pop-up, in the order they were given.
    virtual const std::vector<ItemPointer>& Rewards() const = 0;
    // Whether a pop-up is open; a new subscriber receives the current value at once.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() = 0;

    // Opens the pop-up with the rewards and the title (empty for none) once no other pop-up is
    // open; completes when it is closed.
    virtual Platform::Tasks::Task<void> Show(std::vector<ItemPointer> rewards,
                                             std::string title = {}) = 0;
    // Show of any item list (item values are copied).
    template <InventoryItemRange R>
    Platform::Tasks::Task<void> Show(const R& rewards, std::string title = {}) {
        std::vector<ItemPointer> items;
        for (const auto& entry : rewards) items.push_back(SharedItemOf(entry));
        return Show(std::move(items), std::move(title));
    }

    // Ends the open pop-up.
    virtual void ClosePopUp() = 0;

protected:
    IRewardsPopUpController() = default;
};

}  // namespace Qor::Items
