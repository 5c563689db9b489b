#pragma once
#include <memory>
#include <string>

#include "common/InAppPurchases/InAppPurchase.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::InAppPurchases {

// A consumable product: available once the store is initialised. A purchase shows the request
// overlay scene while it runs and reports Success or Failed; an error of the manager is logged
// at error level and reported as Failed.
class ConsumableInAppPurchase final : public InAppPurchase,
                                      public std::enable_shared_from_this<ConsumableInAppPurchase> {
public:
    // A null overlay loader is an ArgumentNullException "iapRequestOverlayLoader".
    ConsumableInAppPurchase(std::string id,
                            std::shared_ptr<InAppPurchaseManager> inAppPurchaseManager,
                            std::shared_ptr<SceneManagement::ISceneLoader> iapRequestOverlayLoader);

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return isAvailable; }
    Platform::Tasks::Task<PurchaseResultState> PurchaseAsync() override;

protected:
    void OnInAppPurchaseManagerInitialized() override { isAvailable.Set(true); }

private:
    static Platform::Tasks::Task<PurchaseResultState> Run(
        std::shared_ptr<InAppPurchaseManager> manager,
        std::shared_ptr<SceneManagement::ISceneLoader> overlay, std::string id);

    std::shared_ptr<SceneManagement::ISceneLoader> iapRequestOverlayLoader;
    Platform::Rx::ReactiveProperty<bool> isAvailable{false};
};

}  // namespace Qor::InAppPurchases
