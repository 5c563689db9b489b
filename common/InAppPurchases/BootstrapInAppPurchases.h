#pragma once
#include <string>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::InAppPurchases {

// Makes the in-app purchase manager over the bound store (Platform::Kits::Store::IStore) and
// crash reporter, bound under its own type, and one ConsumableInAppPurchase per id of the bound
// ConsumableProductCatalogue, each bound under its id (as ConsumableInAppPurchase), with the
// scene loader bound under the overlay scene's name. The container's initialisation phase then
// initialises the manager (which starts the store) and the products. Synchronous: done when Run
// returns. A missing binding fails the run with the container's KeyNotFoundException.
class BootstrapInAppPurchases final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapInAppPurchases(std::string iapRequestOverlaySceneId);

    const std::string& IapRequestOverlaySceneId() const noexcept {
        return iapRequestOverlaySceneId;
    }

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    std::string iapRequestOverlaySceneId;
};

}  // namespace Qor::InAppPurchases
