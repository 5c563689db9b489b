#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameProjectileService.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameProjectileService (the projectiles in flight).
class GameProjectileServiceReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameProjectileService>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
