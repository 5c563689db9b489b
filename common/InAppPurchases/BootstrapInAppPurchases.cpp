/*
 * Builds the purchase objects in dependency order: the manager first, then the overlay loader,
 * then the products, which share both.
 */
#include "common/InAppPurchases/BootstrapInAppPurchases.h"

#include <memory>
#include <utility>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/ConsumableProductCatalogue.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/SceneManagement/ISceneLoader.h"

namespace Qor::InAppPurchases {

BootstrapInAppPurchases::BootstrapInAppPurchases(std::string iapRequestOverlaySceneId)
    : iapRequestOverlaySceneId(std::move(iapRequestOverlaySceneId)) {}

Platform::Tasks::Task<void> BootstrapInAppPurchases::RunInternal(
    Platform::Tasks::CancellationToken) {
    auto manager = std::make_shared<InAppPurchaseManager>(
        Get<Platform::Kits::Store::IStore>(),
        Get<Platform::Kits::CrashReporting::ICrashReporter>());
    Bind<InAppPurchaseManager>(manager);
    const auto overlay = Get<SceneManagement::ISceneLoader>(iapRequestOverlaySceneId);
    // Each product registers itself with the manager while it is constructed. They must therefore
    // exist before the manager's Initialize lists them for the store; an empty catalogue binds the
    // manager alone.
    for (const auto& id : Get<ConsumableProductCatalogue>()->ProductIds())
        Bind<ConsumableInAppPurchase>(
            std::make_shared<ConsumableInAppPurchase>(id, manager, overlay), id);
    return Platform::Tasks::CompletedTask();
}

}  // namespace Qor::InAppPurchases
