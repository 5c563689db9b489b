#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameUnitActionConfig records, in their configured order.
using GameUnitActionConfigList = std::vector<std::shared_ptr<GameUnitActionConfig>>;

// Every action of the battle; the start-up binds each under its Id.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
class GameUnitActionConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitActionConfigList>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
