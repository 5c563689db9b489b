#pragma once
#include <memory>

#include "common/Ads/RewardedAdReactiveAsset.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Energy/EnergySystemReactiveAsset.h"
#include "common/Inventory/InventoryReactiveAsset.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"

namespace Qor::Falvenor::Energy::Presentation {

// The holders the energy's scenes read, for a game whose start-up installs the energy system:
// the energy system (empty id), the inventory that reaches it (InjectionIds::EnergyInventory),
// the energy offer pop-up's loader (its scene id) and the rewarded advertisement of its free
// refill (AdIds::EnergyRefill). A start-up container built with All() fills them.
struct EnergyPresentationAssets {
    static constexpr const char* OfferPopUpSceneId = "s_EnergyOfferPopUp";

    std::shared_ptr<Qor::Energy::EnergySystemReactiveAsset> energy;
    std::shared_ptr<Items::InventoryReactiveAsset> inventory;
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> offerLoader;
    std::shared_ptr<Ads::RewardedAdReactiveAsset> refillAd;

    // Every holder, loaded and empty.
    static std::shared_ptr<EnergyPresentationAssets> Create();

    // The four holders in the order above.
    Qor::Bootstrapping::BootstrappingContainer::AssetList All() const {
        return {energy, inventory, offerLoader, refillAd};
    }
};

}  // namespace Qor::Falvenor::Energy::Presentation
