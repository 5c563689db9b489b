#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Bootstrap/ContainerFactory.h"
#include "platform/engine/IFrameSource.h"
#include "project/Domain/Game/GameUnitActionController.h"
#include "project/Domain/Game/IGameUnitActionController.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// Makes and pools the action objects, one stack per action id.
//
// Create(actionId, canBeUsedAutomatically, owner): the GameUnitActionConfig bound under the key
// `actionId`; from the stack of that configuration's Id, a pooled action, or a new one of the kind
// its TypeId names ("Attack", "ProjectileAttack", "DancingBlade", "PoisonCloud", "PoisonRay",
// "RootAura", "RasBlessing"; any other text is an ArgumentOutOfRangeException for "TypeId"
// carrying it), with the factory's frame source and the container's IGameDamageService,
// IGameProjectileService and 2D world (Platform::Physics2D::PhysicsWorld2D); then OnSpawned for the
// owner, with a return that pushes the action back onto its stack when it is disposed. A missing
// configuration or service fails the container's look-up ("No value found for type {0} and key
// {1}").
//
// Lifetime: pooled actions live with the factory; an action disposed after the factory is gone
// is simply dropped.
class GameUnitActionFactory final : public Qor::Bootstrapping::ContainerFactory {
public:
    // The frame source of every action it makes; ArgumentNullException "frames" for none.
    explicit GameUnitActionFactory(std::shared_ptr<Platform::Engine::IFrameSource> frames);
    GameUnitActionFactory(const GameUnitActionFactory&) = delete;
    GameUnitActionFactory& operator=(const GameUnitActionFactory&) = delete;

    std::shared_ptr<IGameUnitActionController> Create(
        std::string_view actionId, bool canBeUsedAutomatically,
        const std::shared_ptr<IGameUnitController>& owner);

    // Actions waiting in the stack of an action id.
    std::size_t PooledCount(std::string_view actionId) const;

private:
    using Stack = std::vector<std::shared_ptr<GameUnitActionController>>;

    std::shared_ptr<GameUnitActionController> Make(const GameUnitActionConfig& config) const;

    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    std::map<std::string, std::shared_ptr<Stack>, std::less<>> pool;
};

}  // namespace Qor::Falvenor::Game
