/*
 * Supplies battle actions, reusing finished ones before building more. Create resolves the
 * configuration, picks the stack kept for its Id and either pops an action or has Make build one,
 * so new and reused actions alike go through OnSpawned. The callback given to OnSpawned closes the
 * loop by pushing the action onto the stack it was taken for. An action in use is not in the pool,
 * so PooledCount sees idle ones.
 */
#include "project/Domain/Game/GameUnitActionFactory.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "project/Domain/Game/AttackAction.h"
#include "project/Domain/Game/DancingBladeAction.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameProjectileService.h"
#include "project/Domain/Game/PoisonCloudAction.h"
#include "project/Domain/Game/PoisonRayAction.h"
#include "project/Domain/Game/ProjectileAttackAction.h"
#include "project/Domain/Game/RasBlessingAction.h"
#include "project/Domain/Game/RootAuraAction.h"

namespace Qor::Falvenor::Game {

GameUnitActionFactory::GameUnitActionFactory(std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : frames(Platform::NotNull(std::move(frames), "frames")) {}

std::shared_ptr<IGameUnitActionController> GameUnitActionFactory::Create(
    std::string_view actionId, bool canBeUsedAutomatically,
    const std::shared_ptr<IGameUnitController>& owner) {
    // The stack is chosen by the configuration's Id, not by the text passed in, so keys bound to
    // configurations with the same Id share one stack.
    const auto config = Get<GameUnitActionConfig>(Key(actionId));
    auto found = pool.find(config->Id);
    if (found == pool.end()) found = pool.emplace(config->Id, std::make_shared<Stack>()).first;
    const std::shared_ptr<Stack>& stack = found->second;

    std::shared_ptr<GameUnitActionController> action;
    if (stack->empty()) {
        action = Make(*config);
    } else {
        // The last action returned is the first reused. The move leaves an empty pointer in the
        // slot, which pop_back then removes.
        action = std::move(stack->back());
        stack->pop_back();
    }
    // The callback holds the stack weakly, so an action still in play does not keep it alive after
    // the factory has gone.
    action->OnSpawned(owner, config, canBeUsedAutomatically,
                      [home = std::weak_ptr<Stack>(stack)](
                          const std::shared_ptr<GameUnitActionController>& returned) {
                          if (const auto live = home.lock()) live->push_back(returned);
                      });
    return action;
}

// An id that has had no stack yet counts as 0, and asking does not create one.
std::size_t GameUnitActionFactory::PooledCount(std::string_view actionId) const {
    const auto found = pool.find(actionId);
    return found == pool.end() ? 0 : found->second->size();
}

// Services are looked up inside the matching branch, so a missing one fails just the kinds that
// need it: "PoisonCloud" asks for the 2D world and no damage service. The comparison is exact, so
// "attack" matches nothing.
std::shared_ptr<GameUnitActionController> GameUnitActionFactory::Make(
    const GameUnitActionConfig& config) const {
    using Platform::Physics2D::PhysicsWorld2D;
    const std::string& type = config.TypeId;
    if (type == "Attack")
        return std::make_shared<AttackAction>(frames, Get<IGameDamageService>(),
                                              Get<PhysicsWorld2D>());
    if (type == "ProjectileAttack")
        return std::make_shared<ProjectileAttackAction>(frames, Get<IGameDamageService>(),
                                                        Get<IGameProjectileService>(),
                                                        Get<PhysicsWorld2D>());
    if (type == "DancingBlade")
        return std::make_shared<DancingBladeAction>(frames, Get<IGameProjectileService>(),
                                                    Get<IGameDamageService>(),
                                                    Get<PhysicsWorld2D>());
    if (type == "PoisonCloud")
        return std::make_shared<PoisonCloudAction>(frames, Get<PhysicsWorld2D>());
    if (type == "PoisonRay")
        return std::make_shared<PoisonRayAction>(frames, Get<IGameDamageService>(),
                                                 Get<IGameProjectileService>());
    if (type == "RootAura")
        return std::make_shared<RootAuraAction>(frames, Get<IGameDamageService>(),
                                                Get<PhysicsWorld2D>());
    if (type == "RasBlessing")
        return std::make_shared<RasBlessingAction>(frames, Get<IGameDamageService>(),
                                                   Get<PhysicsWorld2D>());
    // Create has already added the empty stack when this is thrown. It stays in the pool and still
    // counts as 0.
    throw Platform::ArgumentOutOfRangeException(
        "TypeId",
        "Specified argument was out of the range of valid values. Actual value was " + type + ".");
}

}  // namespace Qor::Falvenor::Game
