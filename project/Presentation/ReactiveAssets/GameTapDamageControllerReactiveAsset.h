#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/IGameTapDamageController.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound IGameTapDamageController (the player's taps).
class GameTapDamageControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGameTapDamageController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
