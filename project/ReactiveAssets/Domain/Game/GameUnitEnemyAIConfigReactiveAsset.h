#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitEnemyAIConfig.h"

namespace Qor::Falvenor::Game {

// How every enemy wanders and chases.
// A configuration asset: it keeps the record as its default, so a container built with it binds
// the record under its type and the asset's id (the empty id for the game's one record).
class GameUnitEnemyAIConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitEnemyAIConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
