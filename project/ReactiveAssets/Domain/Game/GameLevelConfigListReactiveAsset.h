#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameLevelConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameLevelConfig records, in their configured order.
using GameLevelConfigList = std::vector<std::shared_ptr<GameLevelConfig>>;

// The game's levels by index; index 0 is a placeholder that is never played.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
class GameLevelConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameLevelConfigList>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
