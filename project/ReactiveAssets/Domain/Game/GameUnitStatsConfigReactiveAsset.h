#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitStatsConfig.h"

namespace Qor::Falvenor::Game {

// The per-point factors of every unit's stats.
// A configuration asset: it keeps the record as its default, so a container built with it binds
// the record under its type and the asset's id (the empty id for the game's one record).
class GameUnitStatsConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitStatsConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
