/*
 * Gathers the holders for the energy scenes: three are loaded by id, while the advertisement's
 * holder is constructed directly, so each call to Create makes a new one.
 */
#include "project/Presentation/Energy/EnergyPresentationAssets.h"

#include <string>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Constants/InjectionIds.h"

namespace Qor::Falvenor::Energy::Presentation {

std::shared_ptr<EnergyPresentationAssets> EnergyPresentationAssets::Create() {
    using ReactiveAssets::LoadAsset;
    auto assets = std::make_shared<EnergyPresentationAssets>();
    assets->energy = LoadAsset<Qor::Energy::EnergySystemReactiveAsset>("");
    assets->inventory =
        LoadAsset<Items::InventoryReactiveAsset>(std::string(InjectionIds::EnergyInventory));
    assets->offerLoader = LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(OfferPopUpSceneId);
    // Copied into a string so that the "rewarded-" prefix can be joined to it; the plain id fills
    // the first two arguments.
    const std::string ad(AdIds::EnergyRefill);
    assets->refillAd =
        std::make_shared<Ads::RewardedAdReactiveAsset>(ad, ad, "rewarded-" + ad, "rewarded-" + ad);
    return assets;
}

}  // namespace Qor::Falvenor::Energy::Presentation
