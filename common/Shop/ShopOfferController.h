#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Shop/IPurchaseOption.h"
#include "common/Shop/IPurchaseReward.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Task.h"

namespace Qor::Shop {

// One shop offer: the ways to pay for it and what the buyer receives. Buying means choosing one
// of its own options: the option's payment, then every reward granted together, then
// OnPurchased and OnPurchasedObservable, in that order. The offer never initialises or disposes
// its options; their creator does. It keeps no purchase history.
class ShopOfferController final : public std::enable_shared_from_this<ShopOfferController> {
public:
    using OptionPointer = std::shared_ptr<IPurchaseOption>;
    using RewardPointer = std::shared_ptr<IPurchaseReward>;

    // The same option twice is an ArgumentException "An item with the same key has already been
    // added."; a null option or reward an ArgumentNullException.
    ShopOfferController(std::string id, std::string displayTitle, std::string categoryId,
                        std::int32_t indexInCategory, std::vector<RewardPointer> rewards,
                        std::vector<OptionPointer> options);
    ShopOfferController(std::string id, std::string displayTitle, std::string categoryId,
                        std::int32_t indexInCategory, std::vector<RewardPointer> rewards,
                        OptionPointer option);
    ShopOfferController(const ShopOfferController&) = delete;
    ShopOfferController& operator=(const ShopOfferController&) = delete;

    const std::string& CategoryId() const noexcept { return categoryId; }
    std::int32_t IndexInCategory() const noexcept { return indexInCategory; }
    const std::string& Id() const noexcept { return id; }
    const std::string& DisplayTitle() const noexcept { return displayTitle; }
    void SetDisplayTitle(std::string title) { displayTitle = std::move(title); }

    const std::vector<RewardPointer>& PurchaseRewards() const noexcept { return purchaseRewards; }
    const std::vector<OptionPointer>& PurchaseOptions() const noexcept { return purchaseOptions; }

    // Pays with the option, grants every reward and announces the purchase. An option that is
    // not one of this offer's own fails the task with ArgumentException "Purchase option does
    // not belong to the offer {id}." (parameter "purchaseOption") and does nothing else. A failed
    // payment is returned unchanged: nothing is granted and nothing is announced. An error of
    // the option or of a reward ends the purchase at that step through the task.
    Platform::Tasks::Task<IPurchaseOption::Result> TryPurchase(
        std::shared_ptr<IReadOnlyPurchaseOption> purchaseOption);

    // The option used, once per completed purchase (first of the two streams).
    Platform::Rx::Observable<std::shared_ptr<IReadOnlyPurchaseOption>> OnPurchased() {
        return onPurchased;
    }
    // The option used, right after OnPurchased.
    Platform::Rx::Observable<std::shared_ptr<IReadOnlyPurchaseOption>> OnPurchasedObservable() {
        return onPurchasedSubject;
    }

    // "{categoryId}_{indexInCategory}".
    static std::string GetDefaultId(std::string_view categoryId, std::int32_t indexInCategory);

private:
    static Platform::Tasks::Task<IPurchaseOption::Result> Purchase(
        std::shared_ptr<ShopOfferController> self, OptionPointer option);
    OptionPointer FindOwnOption(const IReadOnlyPurchaseOption* option) const;
    void BuildOptionMap();

    std::string categoryId;
    std::int32_t indexInCategory;
    std::string id;
    std::string displayTitle;
    std::vector<RewardPointer> purchaseRewards;
    std::vector<OptionPointer> purchaseOptions;
    std::vector<Platform::Tasks::Task<void>> rewardTasks;
    Platform::Rx::Subject<std::shared_ptr<IReadOnlyPurchaseOption>> onPurchased;
    Platform::Rx::Subject<std::shared_ptr<IReadOnlyPurchaseOption>> onPurchasedSubject;
};

}  // namespace Qor::Shop
