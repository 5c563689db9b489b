#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameTapDamageConfig.h"

namespace Qor::Falvenor::Game {

// What the player's taps do.
// A configuration asset: it keeps the record as its default, so a container built with it binds
// the record under its type and the asset's id (the empty id for the game's one record).
class GameTapDamageConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameTapDamageConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
