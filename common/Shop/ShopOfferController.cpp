/*
 * Runs the purchase of one shop offer: it takes payment through one of the offer's own options,
 * grants every reward, and then announces the option that was used. TryPurchase checks that the
 * option belongs to the offer and hands over to the Purchase coroutine. A failed payment returns
 * its result with no reward and no event.
 */
#include "common/Shop/ShopOfferController.h"

#include <unordered_set>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::Shop {

using Platform::Tasks::Task;

ShopOfferController::ShopOfferController(std::string id, std::string displayTitle,
                                         std::string categoryId, std::int32_t indexInCategory,
                                         std::vector<RewardPointer> rewards,
                                         std::vector<OptionPointer> options)
    : categoryId(std::move(categoryId)),
      indexInCategory(indexInCategory),
      id(std::move(id)),
      displayTitle(std::move(displayTitle)),
      purchaseRewards(std::move(rewards)),
      purchaseOptions(std::move(options)) {
    BuildOptionMap();
}

ShopOfferController::ShopOfferController(std::string id, std::string displayTitle,
                                         std::string categoryId, std::int32_t indexInCategory,
                                         std::vector<RewardPointer> rewards, OptionPointer option)
    : ShopOfferController(std::move(id), std::move(displayTitle), std::move(categoryId),
                          indexInCategory, std::move(rewards),
                          std::vector<OptionPointer>{std::move(option)}) {}

// Only validates: a null option or reward, or the same option object given twice, makes the
// constructor throw.
void ShopOfferController::BuildOptionMap() {
    std::unordered_set<const IPurchaseOption*> seen;
    for (const auto& option : purchaseOptions) {
        if (!option) throw Platform::ArgumentNullException("purchaseOption");
        if (!seen.insert(option.get()).second)
            throw Platform::ArgumentException("An item with the same key has already been added.");
    }
    for (const auto& reward : purchaseRewards)
        if (!reward) throw Platform::ArgumentNullException("purchaseReward");
}

// Matches by object identity and returns the owning pointer, through which payment is possible. A
// null argument finds nothing, since null options were refused at construction.
ShopOfferController::OptionPointer ShopOfferController::FindOwnOption(
    const IReadOnlyPurchaseOption* option) const {
    for (const auto& own : purchaseOptions)
        if (static_cast<const IReadOnlyPurchaseOption*>(own.get()) == option) return own;
    return nullptr;
}

Task<IPurchaseOption::Result> ShopOfferController::TryPurchase(
    std::shared_ptr<IReadOnlyPurchaseOption> purchaseOption) {
    OptionPointer own = FindOwnOption(purchaseOption.get());
    if (!own) {
        auto error = std::make_exception_ptr(Platform::ArgumentException(
            Platform::Format("Purchase option does not belong to the offer {0}.", id),
            "purchaseOption"));
        // A foreign option gives a failed task instead of a throw from the call itself.
        return Platform::Tasks::FromException<IPurchaseOption::Result>(error);
    }
    // shared_from_this requires the offer to be owned by a shared_ptr; the coroutine keeps that
    // share, so the offer outlives the waits.
    return Purchase(shared_from_this(), std::move(own));
}

Task<IPurchaseOption::Result> ShopOfferController::Purchase(
    std::shared_ptr<ShopOfferController> self, OptionPointer option) {
    Task<IPurchaseOption::Result> payment = option->TryFulfill();
    IPurchaseOption::Result result = co_await payment;
    self->rewardTasks.clear();
    if (!result.IsSuccess) co_return result;
    for (const auto& reward : self->purchaseRewards)
        self->rewardTasks.push_back(reward->GrantReward());
    // Waits on a copy, because another purchase may clear rewardTasks while this one is suspended.
    std::vector<Task<void>> grants = self->rewardTasks;
    Task<void> all = Platform::Tasks::WhenAll(std::move(grants));
    co_await all;
    // Reached only after the wait for all grants, so listeners hear of the purchase once the
    // rewards are in.
    std::shared_ptr<IReadOnlyPurchaseOption> used = option;
    self->onPurchased.OnNext(used);
    self->onPurchasedSubject.OnNext(used);
    co_return result;
}

std::string ShopOfferController::GetDefaultId(std::string_view categoryId,
                                              std::int32_t indexInCategory) {
    // Category "gems" with index 2 gives "gems_2".
    return Platform::Format("{0}_{1}", categoryId, indexInCategory);
}

}  // namespace Qor::Shop
