#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameUnitConfig records, in their configured order.
using GameUnitConfigList = std::vector<std::shared_ptr<GameUnitConfig>>;

// Every unit type of the battle; the start-up binds each under its TypeId.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
class GameUnitConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitConfigList>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
