/*
 * Takes payment for shop offers in four ways: free, by showing an ad, with an inventory currency,
 * or through an in-app purchase. Initialize subscribes an option to its requirements, and where
 * needed to the currency amount or the store product, and each value recomputes isAvailable.
 * TryFulfill takes the payment and marks the requirements used only when it succeeded; that can
 * lower their flags and, through the same subscriptions, make the option unavailable at once.
 * Dispose ends the subscriptions, and Initialize can start them again.
 */
#include <utility>

#include "common/Shop/AdPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "platform/core/Exceptions.h"

namespace Qor::Shop {

using Platform::Tasks::Task;
using Result = IPurchaseOption::Result;

namespace {

// Runs synchronously and in list order. A requirement that lowers its flag here notifies the
// option before the next one is marked, so listeners can see isAvailable change midway.
void MarkUsed(const RequirementList& requirements) {
    for (const auto& requirement : requirements) requirement->OnPurchaseOptionUsed();
}

// The payment steps that wait; they hold what they use, never the option itself.
Task<Result> ShowAdAndMark(std::shared_ptr<Ads::IRewardedAd> ad, RequirementList requirements) {
    Task<Ads::IRewardedAd::ShowResult> shown = ad->Show();
    const Ads::IRewardedAd::ShowResult result = co_await shown;
    // Every result but Success ends here with the requirements unmarked, so a failed ad does not
    // use up a daily or once-only offer.
    if (result != Ads::IRewardedAd::ShowResult::Success)
        co_return Result::Failure("Ad failed to show");
    MarkUsed(requirements);
    co_return Result::Success();
}

// Both the product and the list are taken by value, because the wait can outlast the option that
// started it. The requirements are marked only after the store reports Success.
Task<Result> BuyAndMark(std::shared_ptr<InAppPurchases::IInAppPurchase> product,
                        RequirementList requirements) {
    Task<InAppPurchases::PurchaseResultState> purchase = product->PurchaseAsync();
    const InAppPurchases::PurchaseResultState state = co_await purchase;
    if (state != InAppPurchases::PurchaseResultState::Success)
        co_return Result::Failure("Purchase failed");
    MarkUsed(requirements);
    co_return Result::Success();
}

}  // namespace

PurchaseOption::PurchaseOption(RequirementList requirements)
    : requirements(std::move(requirements)) {
    // Nulls are refused here because the other methods dereference each requirement without a
    // test.
    for (const auto& requirement : this->requirements)
        if (!requirement) throw Platform::ArgumentNullException("requirements");
}

// The callbacks capture this, so they must end with the option. The subscriptions are ended
// directly, since a virtual Dispose called from a destructor would not reach a derived class.
PurchaseOption::~PurchaseOption() {
    for (auto& subscription : requirementSubscriptions) subscription.Dispose();
}

void PurchaseOption::Initialize() {
    // Dropping the old subscriptions first lets Initialize run twice without doubling the
    // callbacks.
    for (auto& subscription : requirementSubscriptions) subscription.Dispose();
    requirementSubscriptions.clear();
    for (const auto& requirement : requirements)
        requirementSubscriptions.push_back(
            requirement->IsFulfilled().Subscribe([this](const bool&) { UpdateIsAvailable(); }));
    // Needed for an empty requirement list, where no callback would ever move isAvailable from its
    // initial false.
    UpdateIsAvailable();
}

void PurchaseOption::Dispose() {
    for (auto& subscription : requirementSubscriptions) subscription.Dispose();
    requirementSubscriptions.clear();
}

bool PurchaseOption::AllRequirementsFulfilled() const {
    for (const auto& requirement : requirements)
        if (!requirement->IsFulfilled().Value()) return false;
    return true;
}

void PurchaseOption::MarkRequirementsUsed() { MarkUsed(requirements); }

// --- free ---

FreePurchaseOption::FreePurchaseOption(RequirementList requirements)
    : PurchaseOption(std::move(requirements)) {}

void FreePurchaseOption::UpdateIsAvailable() { isAvailable.Set(AllRequirementsFulfilled()); }

// Fails until Initialize has run, as isAvailable starts false. With a once-only requirement,
// marking it used lowers its flag, which sets isAvailable to false before the result is returned,
// so a second call fails.
Task<Result> FreePurchaseOption::TryFulfill() {
    if (!isAvailable.Value() || !canBeFulfilled.Value())
        return Platform::Tasks::FromResult(Result::Failure("Not available"));
    MarkRequirementsUsed();
    return Platform::Tasks::FromResult(Result::Success());
}

// --- advertisement ---

AdPurchaseOption::AdPurchaseOption(std::shared_ptr<Ads::IRewardedAd> ad,
                                   RequirementList requirements)
    : PurchaseOption(std::move(requirements)), ad(std::move(ad)) {
    if (!this->ad) throw Platform::ArgumentNullException("ad");
}

void AdPurchaseOption::UpdateIsAvailable() { isAvailable.Set(AllRequirementsFulfilled()); }

// Availability is judged once, before the ad starts; a requirement that changes while the ad is
// showing does not stop the payment from counting.
Task<Result> AdPurchaseOption::TryFulfill() {
    if (!isAvailable.Value()) return Platform::Tasks::FromResult(Result::Failure("Not available"));
    return ShowAdAndMark(ad, Requirements());
}

// --- currency ---

CurrencyPurchaseOption::CurrencyPurchaseOption(
    std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<const Items::IInventoryItem> currencyController, BigDouble price,
    std::string purchaseOptionId, RequirementList requirements)
    : PurchaseOption(std::move(requirements)),
      currencyController(std::move(currencyController)),
      price(price),
      purchaseOptionId(std::move(purchaseOptionId)),
      inventory(std::move(inventory)) {
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
    if (!this->currencyController) throw Platform::ArgumentNullException("currencyController");
}

CurrencyPurchaseOption::~CurrencyPurchaseOption() { disposables.Dispose(); }

Platform::Rx::IReadOnlyReactiveProperty<BigDouble>&
CurrencyPurchaseOption::OnCurrencyAmountChanged() {
    return inventory->GetItemAmount(currencyController->UniqueId());
}

// Keeps two answers apart: isAvailable follows the requirements, canBeFulfilled follows the price.
// With a price of 100 and 80 owned, an option whose requirements are met is available but cannot
// be fulfilled until the amount grows.
void CurrencyPurchaseOption::Initialize() {
    PurchaseOption::Initialize();
    disposables.Clear();
    disposables.Add(OnCurrencyAmountChanged().Subscribe([this](const BigDouble&) {
        canBeFulfilled.Set(inventory->CanAfford(currencyController->UniqueId(), price));
        UpdateIsAvailable();
    }));
    if (Requirements().empty()) isAvailable.Set(true);
}

void CurrencyPurchaseOption::Dispose() {
    PurchaseOption::Dispose();
    disposables.Clear();
}

void CurrencyPurchaseOption::UpdateIsAvailable() { isAvailable.Set(AllRequirementsFulfilled()); }

// Reads the requirements directly, and before touching the inventory, so an unmet one costs no
// currency. TryRemove is both the affordability test and the payment; when it returns false,
// nothing is marked used.
Task<Result> CurrencyPurchaseOption::TryFulfill() {
    if (!AllRequirementsFulfilled())
        return Platform::Tasks::FromResult(Result::Failure("Requirements not fulfilled"));
    if (!inventory->TryRemove(currencyController->UniqueId(), price, purchaseOptionId))
        return Platform::Tasks::FromResult(Result::Failure("Not enough currency"));
    MarkRequirementsUsed();
    return Platform::Tasks::FromResult(Result::Success());
}

// --- store ---

InAppPurchasePurchaseOption::InAppPurchasePurchaseOption(
    std::shared_ptr<InAppPurchases::IInAppPurchase> inAppPurchase, RequirementList requirements)
    : PurchaseOption(std::move(requirements)), inAppPurchase(std::move(inAppPurchase)) {
    if (!this->inAppPurchase) throw Platform::ArgumentNullException("inAppPurchase");
}

InAppPurchasePurchaseOption::~InAppPurchasePurchaseOption() { disposables.Dispose(); }

// The base call comes first and sets isAvailable once; the store subscription then keeps it
// current when the product's own availability changes.
void InAppPurchasePurchaseOption::Initialize() {
    PurchaseOption::Initialize();
    disposables.Clear();
    disposables.Add(
        inAppPurchase->IsAvailable().Subscribe([this](const bool&) { UpdateIsAvailable(); }));
}

void InAppPurchasePurchaseOption::Dispose() {
    PurchaseOption::Dispose();
    disposables.Clear();
}

// Both sides must hold: with all requirements fulfilled but the product unavailable in the store,
// the option is unavailable.
void InAppPurchasePurchaseOption::UpdateIsAvailable() {
    isAvailable.Set(AllRequirementsFulfilled() && inAppPurchase->IsAvailable().Value());
}

Task<Result> InAppPurchasePurchaseOption::TryFulfill() {
    return BuyAndMark(inAppPurchase, Requirements());
}

}  // namespace Qor::Shop
