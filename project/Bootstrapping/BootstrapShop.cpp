#include "project/Bootstrapping/BootstrapShop.h"

#include <memory>
#include <string>

#include "platform/rx/Subject.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/IShopOfferPurchases.h"
#include "project/Domain/Shop/ShopSaveDataController.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// A shop with no offers: nothing is ever bought from it.
class ShopWithoutOffers final : public Shop::IShopOfferPurchases {
public:
    Platform::Rx::Observable<std::string> OnShopOfferPurchased() override { return purchases; }

private:
    Platform::Rx::Subject<std::string> purchases;
};

}  // namespace

Platform::Tasks::Task<void> BootstrapShop::RunInternal(Platform::Tasks::CancellationToken) {
    const auto saveData = Get<Saving::GameSaveData>();
    Bind<Shop::ShopSaveDataController>(std::make_shared<Shop::ShopSaveDataController>(
        std::make_shared<ShopWithoutOffers>(), saveData->ShopSaveData));
    return Platform::Tasks::CompletedTask();
}

}  // namespace Qor::Falvenor::Bootstrapping
