/*
 * Defines the game's advertisement settings in code and returns them as a list of newly made
 * assets: the rewarded placements, then the delays of the timed offers, then the income buff.
 */
#include "project/Domain/AdPlacements/GameAdAssets.h"

#include <string>
#include <string_view>

#include "common/Ads/RewardedAdReactiveAsset.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/Constants/AdIds.h"

namespace Qor::Falvenor::AdPlacements {

std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>> GameAdAssets::All() {
    std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>> assets;
    for (const std::string_view name : {AdIds::InstantIncome, AdIds::IncomeBuff,
                                        AdIds::DoubleIdleIncome, AdIds::RandomShopReroll}) {
        // "IncomeBuff" becomes the unit "rewarded-IncomeBuff". The name and the unit are each
        // passed twice.
        const std::string unit = "rewarded-" + std::string(name);
        assets.push_back(std::make_shared<Ads::RewardedAdReactiveAsset>(
            std::string(name), std::string(name), unit, unit));
    }
    assets.push_back(
        std::make_shared<TimedAdPlacements::TimedAdPlacementManagerConfigReactiveAsset>(
            "", std::make_shared<TimedAdPlacements::TimedAdPlacementManagerConfig>(
                    TimedAdPlacements::TimedAdPlacementManagerConfig{{60, 120}, {180, 300}})));
    // Each advertisement adds 300 s up to a cap of 900 s, so three in quick succession fill the
    // buff, which doubles income.
    assets.push_back(std::make_shared<IncomeBuffAdPlacementConfigReactiveAsset>(
        "", std::make_shared<IncomeBuffAdPlacementConfig>(300, 900, 2)));
    return assets;
}

}  // namespace Qor::Falvenor::AdPlacements
