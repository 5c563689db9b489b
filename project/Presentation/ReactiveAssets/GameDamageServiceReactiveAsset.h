#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameDamageService.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameDamageService (hits, defeats).
class GameDamageServiceReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameDamageService>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
