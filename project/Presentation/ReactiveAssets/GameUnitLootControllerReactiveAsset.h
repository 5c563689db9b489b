#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameUnitLootController.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameUnitLootController (what defeated enemies drop).
class GameUnitLootControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameUnitLootController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
