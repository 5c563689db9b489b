/*
 * Drives the energy offer: model changes redraw the view, and two buttons lead by different ways
 * to one refill. BuyRefill pays first and WatchAdRefill waits for the advertisement, then both end
 * in GrantRefill, which adds the energy and closes the pop-up. Callbacks and the waiting task hold
 * the pop-up weakly, because it can be destroyed while they are pending.
 */
#include "project/Presentation/Energy/EnergyOfferPopUp.h"

#include <string>
#include <utility>

#include "common/Inventory/InventoryItem.h"
#include "common/SceneManagement/SceneRoot.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::Energy::Presentation {

namespace {

// Folds a missing holder and an empty one into a single null check. The returned shared pointer
// also keeps the object alive while the caller uses it.
template <class T>
std::shared_ptr<T> ValueOf(const EnergyOfferPopUp::Holder<T>& holder) {
    return holder ? holder->Value() : nullptr;
}

}  // namespace

void EnergyOfferPopUp::OnModelChanged(const std::shared_ptr<Qor::Energy::IEnergySystem>& model) {
    const Platform::Engine::WeakRef<EnergyOfferPopUp> self(*this);
    // Both subscriptions share this callback and ignore the delivered value, since UpdateView
    // reads everything from the model again.
    const auto update = [self](const auto&) {
        if (auto* popUp = self.Get()) popUp->UpdateView();
    };
    ModelSubscriptions().Add(
        Platform::Rx::Observable<std::int32_t>(model->Energy()).Subscribe(update));
    ModelSubscriptions().Add(
        Platform::Rx::Observable<bool>(model->HasInfiniteEnergy()).Subscribe(update));
    if (auto* cost = buyRefillHardCurrencyCostText.Get())
        cost->Set(std::to_string(refillHardCurrencyCost), 0);
    if (auto* button = buyRefillButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(button->OnClick(), *this, [self](const Platform::Rx::Unit&) {
                if (auto* popUp = self.Get()) popUp->BuyRefill();
            }));
    if (auto* button = adRefillButton.Get())
        ModelSubscriptions().Add(
            SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                Platform::Rx::Unit>(
                button->OnClick(), *this,
                std::function<Platform::Tasks::Task<void>(const Platform::Rx::Unit&)>(
                    [self](const Platform::Rx::Unit&) { return WatchAdRefill(self); }),
                true));
    UpdateView();
}

void EnergyOfferPopUp::UpdateView() {
    const auto& energy = Model().Value();
    if (!energy) return;
    const std::int32_t amount = energy->Energy().Value();
    if (auto* label = energyAmountTextView.Get()) label->Set(std::to_string(amount), 0);
    if (auto* label = refillTimeSpanView.Get()) label->SetTimespan(energy->GetTimeToNextRefill());
    // With a maximum of 5, an amount of 5 or 6 shows this node and 4 hides it, unless energy is
    // infinite.
    if (auto* view = maxLivesView.Get())
        view->SetActive(energy->HasInfiniteEnergy().Value() ||
                        amount >= energy->Config().MaxEnergy);
}

void EnergyOfferPopUp::BuyRefill() {
    const auto items = ValueOf(inventory);
    if (!items) return;
    const Items::InventoryItem cost(HardCurrencyItemId, BigDouble(refillHardCurrencyCost));
    // The removal is also the affordability check, so nothing is granted unless the cost was
    // taken. The shop opens without closing this pop-up.
    if (items->TryRemove(cost, SinkName)) {
        GrantRefill(FaucetName, buyRefillButton);
    } else if (const auto shop = ValueOf(shopPopUpLoader)) {
        shop->Load();
    }
}

Platform::Tasks::Task<void> EnergyOfferPopUp::WatchAdRefill(
    Platform::Engine::WeakRef<EnergyOfferPopUp> self) {
    auto* popUp = self.Get();
    if (popUp == nullptr) co_return;
    const auto ad = ValueOf(popUp->rewardedAd);
    if (!ad) co_return;
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> showing = ad->Show();
    // The pop-up may be gone when the advertisement ends, so the pointer from before the wait must
    // not be reused and is fetched again. The local `ad` keeps the advertisement object alive
    // meanwhile.
    const Ads::IRewardedAd::ShowResult result = co_await std::move(showing);
    popUp = self.Get();
    if (popUp == nullptr || result != Ads::IRewardedAd::ShowResult::Success) co_return;
    popUp->GrantRefill(FaucetNameAd, popUp->adRefillButton);
}

void EnergyOfferPopUp::GrantRefill(const char* faucet,
                                   const Platform::Engine::WeakRef<Platform::UI::Button>& from) {
    if (const auto items = ValueOf(inventory))
        items->Add(Items::InventoryItem(EnergyItemId, BigDouble(1)), faucet);
    // The icon starts at the button's position, so this comes before the unload. A missing button
    // or icon controller skips only the animation; the energy is already added.
    if (const auto icons = ValueOf(flyingIconsController); icons && from.Get() != nullptr)
        icons->Show(from.Get()->GetNode().Position(), EnergyItemId, 1);
    if (const auto loader = ValueOf(sceneLoader)) loader->Unload();
}

}  // namespace Qor::Falvenor::Energy::Presentation
