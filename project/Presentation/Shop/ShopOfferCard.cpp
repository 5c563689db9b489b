/*
 * Fills one shop card from an offer: its title, its currency reward lines, the buy button for its
 * first purchase option and the countdowns of that option's requirements. The card's
 * OnModelChanged is where control enters; it casts the offer's parts to their concrete kinds and
 * passes them to child presenters through SetUp. The reward-line and buy-button overrides then
 * react to grants, affordability and price, and only change what is shown. Child presenters are
 * held by plain pointers and are not owned here.
 */
#include "project/Presentation/Shop/ShopOfferCard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Shop/AdPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/DailyPurchaseOptionRequirement.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/TimedPurchaseOptionRequirement.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Node.h"

namespace Qor::Falvenor::Presentation {

namespace ShopKit = Qor::Shop;

void ShopRewardLinePresenter::OnRewardGranted(const std::string&, const BigDouble& amount) {
    const auto& holder = FlyingIconsController();
    if (!holder || !holder->HasValue() || !holder->Value() || !Reward()) return;
    // The counters take whole amounts; a reward too large for one is shown as the largest.
    const double whole = std::floor(amount.ToDouble());
    // The clamp is done in double because converting an out-of-range double to int32 is undefined.
    // For example, 12.7 gives 12, 5e12 gives 2147483647, and a negative amount gives 0.
    const auto shown = static_cast<std::int32_t>(
        std::clamp(whole, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    // An amount below one, such as 0.4, floors to 0 and flies nothing.
    if (shown <= 0) return;
    // The counters map battle points to their icons; the page has none, so the icons burst out of
    // the counter itself while the battle is not shown.
    const Platform::Vector3 source{};
    holder->Value()->Show(source, Reward()->CurrencyId(), shown);
}

void ShopCurrencyBuyButtonPresenter::OnCanBeFulfilledChanged(bool value) {
    if (auto* button = Button()) button->SetInteractable(value);
}

void ShopCurrencyBuyButtonPresenter::UpdateText() {
    const auto& option = PurchaseOption();
    if (!option || !option->CurrencyController()) return;
    CostPresenter().Present<BigDouble>(option->CurrencyController()->TypeId(), option->Price());
}

namespace {

// Picks the first requirement, in the option's own order, that is a T; null means there is none.
template <class T>
std::shared_ptr<T> FirstRequirementOf(const ShopKit::IReadOnlyPurchaseOption& option) {
    for (const auto& requirement : option.Requirements())
        if (auto found = std::dynamic_pointer_cast<T>(requirement)) return found;
    return nullptr;
}

}  // namespace

void ShopOfferCardPresenter::OnModelChanged(
    const std::shared_ptr<ShopKit::ShopOfferController>& offer) {
    if (title && !offer->DisplayTitle().empty()) title->Set(offer->DisplayTitle());
    std::size_t line = 0;
    bool first = true;
    for (const auto& reward : offer->PurchaseRewards()) {
        if (std::exchange(first, false) && skipFirstReward) continue;
        auto currency = std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseReward>(reward);
        if (!currency || line >= rewardLines.size()) continue;
        rewardLines[line]->GetNode().SetActive(true);
        rewardLines[line++]->SetUp(std::move(currency));
    }
    for (; line < rewardLines.size(); ++line) rewardLines[line]->GetNode().SetActive(false);

    // Title and rewards are already shown by now, so an offer without options still gets those.
    if (offer->PurchaseOptions().empty()) return;
    const auto& option = offer->PurchaseOptions().front();
    // A branch is taken only when the cast succeeds and the card has that presenter. The casts
    // make new shared pointers, so moving them leaves `option` intact for the countdowns below.
    if (auto inApp = std::dynamic_pointer_cast<ShopKit::InAppPurchasePurchaseOption>(option);
        inApp && inAppPurchaseButton)
        inAppPurchaseButton->SetUp(offer, std::move(inApp));
    else if (auto currency = std::dynamic_pointer_cast<ShopKit::CurrencyPurchaseOption>(option);
             currency && currencyButton)
        currencyButton->SetUp(offer, std::move(currency));
    else if (auto free = std::dynamic_pointer_cast<ShopKit::FreePurchaseOption>(option);
             free && freeButton)
        freeButton->SetUp(offer, std::move(free));
    else if (auto ad = std::dynamic_pointer_cast<ShopKit::AdPurchaseOption>(option); ad && adButton)
        adButton->SetUp(offer, std::move(ad));

    if (dailyCountdown)
        if (auto daily = FirstRequirementOf<ShopKit::DailyPurchaseOptionRequirement>(*option))
            dailyCountdown->SetUp(std::move(daily));
    if (timedCountdown)
        if (auto timed = FirstRequirementOf<ShopKit::TimedPurchaseOptionRequirement>(*option))
            timedCountdown->SetUp(std::move(timed));
}

}  // namespace Qor::Falvenor::Presentation
