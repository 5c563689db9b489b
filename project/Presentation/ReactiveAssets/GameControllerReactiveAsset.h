#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameController.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameController, through which scene components reach the battle.
class GameControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
