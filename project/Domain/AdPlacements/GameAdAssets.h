#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"

namespace Qor::Falvenor::AdPlacements {

// The game's advertisement assets: one rewarded placement per name of AdIds (each under its name,
// with the ad unit "rewarded-<name>"), the timed offers' delays (a first offer 60 to 120 s after
// the start, then a pause of 180 to 300 s after each) and the income buff (300 s per
// advertisement, at most 900 s, income times 2).
struct GameAdAssets final {
    GameAdAssets() = delete;
    static std::vector<std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<>>> All();
};

}  // namespace Qor::Falvenor::AdPlacements
