#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Gear/GearConfig.h"

namespace Qor::Falvenor::Gear {

// The configured GearConfig records, in their configured order.
using GearConfigList = std::vector<std::shared_ptr<GearConfig>>;

// Every gear type a chest can hold; the start-up binds each under its TypeId.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
class GearConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GearConfigList>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Gear
