#pragma once
#include <memory>
#include <string>
#include <utility>

#include "common/Ads/IRewardedAd.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Ads {

// The configuration of one placement (its name and its ad-unit ids per store) that is also the
// holder of the placement the start-up binds under the asset's id. AdId is the Android unit; the
// iOS unit is kept beside it.
class RewardedAdReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IRewardedAd>> {
public:
    RewardedAdReactiveAsset(std::string id, std::string name, std::string adIdAndroid,
                            std::string adIdIOS = {})
        : ReactiveAsset(std::move(id)),
          name(std::move(name)),
          adIdAndroid(std::move(adIdAndroid)),
          adIdIOS(std::move(adIdIOS)) {}

    const std::string& Name() const noexcept { return name; }
    const std::string& AdId() const noexcept { return adIdAndroid; }
    const std::string& AdIdIOS() const noexcept { return adIdIOS; }

private:
    std::string name;
    std::string adIdAndroid;
    std::string adIdIOS;
};

}  // namespace Qor::Ads
