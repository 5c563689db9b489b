/*
 * Keeps one shared flag that tells whether the ad-free offer is owned. Apply hands the flag to the
 * project at once as false; the install step it appends later fills it from the saved record and
 * then binds a listener that can only turn it on. The project, the step and the listener's
 * callback share ownership of the flag.
 */
#include "project/Bootstrapping/AdFreeMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/Initalizables/Object.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/ShopSaveData.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// Turns the flag on when the shop sells the ad-free offer, until disposed with the container.
class AdFreePurchaseListener final : public virtual Object, public Platform::Rx::IDisposable {
public:
    AdFreePurchaseListener(Qor::Shop::IShopController& shop,
                           std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> flag) {
        // The callback owns a share of the flag, so it does not depend on the listener's members.
        subscription = shop.OnShopOfferPurchased().Subscribe(
            [flag = std::move(flag)](const Qor::Shop::ShopOfferPurchase& purchase) {
                // A purchase may carry no offer, so that is tested before the id is read.
                if (purchase.Offer &&
                    purchase.Offer->Id() == Shop::ShopSaveData::AdFreeOfferProductId)
                    flag->Set(true);
            });
    }
    ~AdFreePurchaseListener() override { Dispose(); }
    void Dispose() override { subscription = Platform::Rx::Disposable(); }

private:
    Platform::Rx::Disposable subscription;
};

}  // namespace

// An offer without an entry counts as zero purchases. The lookup must use the id as
// StripDotsFromOfferId returns it, not the product id itself.
bool AdFreeMode::IsBought(const Shop::ShopSaveData& record) {
    std::int32_t count = 0;
    record.BoughtCountByOfferId.TryGetValue(
        Shop::ShopSaveData::StripDotsFromOfferId(Shop::ShopSaveData::AdFreeOfferProductId), count);
    return count > 0;
}

std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> AdFreeMode::Apply(
    BootstrapProjectInternal& project) {
    auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    project.isAdFree = flag;
    project.extraInstallSteps.push_back(
        {StepName, [flag](BootstrapProjectInternal& project,
                          Qor::Bootstrapping::BootstrappingContainer& container) {
             const auto& record = project.SaveData()->ShopSaveData;
             // A save without a shop record gives false. The flag is set before the listener
             // subscribes, so this cannot overwrite a purchase it reports.
             flag->Set(record && IsBought(*record));
             container.Bind<Platform::Rx::IDisposable>(
                 std::make_shared<AdFreePurchaseListener>(
                     *container.Get<Qor::Shop::IShopController>(), flag),
                 "AdFreePurchaseListener");
         }});
    return flag;
}

}  // namespace Qor::Falvenor::Bootstrapping
