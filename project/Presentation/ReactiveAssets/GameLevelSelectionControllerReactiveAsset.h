#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameLevelSelectionController.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameLevelSelectionController (the level being played).
class GameLevelSelectionControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameLevelSelectionController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
