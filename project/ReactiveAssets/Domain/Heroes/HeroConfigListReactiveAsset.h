#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Heroes/HeroConfig.h"

namespace Qor::Falvenor::Heroes {

// The configured HeroConfig records, in their configured order.
using HeroConfigList = std::vector<std::shared_ptr<HeroConfig>>;

// The game's heroes, the first of them selected when no other is.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
class HeroConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<HeroConfigList>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Heroes
