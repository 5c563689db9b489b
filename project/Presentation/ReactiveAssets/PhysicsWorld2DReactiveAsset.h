#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Falvenor::Game {

// The holder asset of the bound 2D world of the battle, in which the units' world presenters
// register their colliders (so that area searches of the battle find the units).
class PhysicsWorld2DReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<Platform::Physics2D::PhysicsWorld2D>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Game
