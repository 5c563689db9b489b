/*
 * Turns additions to the shared projectile list into flying visuals for one unit. OnCreate indexes
 * the templates by type, OnModelChanged subscribes and filters by owner, and Show picks the
 * template and the start point. A missing service is checked once per model, a missing presenters
 * holder at every shot.
 */
#include "project/Presentation/Game/GameUnitProjectileSpawner.h"

#include "platform/engine/Node.h"
#include "platform/rx/CollectionAddEvent.h"

namespace Qor::Falvenor::Game::Presentation {

const GameUnitProjectileSpawner::ProjectileSpawnInfo& GameUnitProjectileSpawner::InfoFor(
    const std::string& type) const {
    const auto found = infoMap.find(type);
    return found != infoMap.end() ? *found->second : defaultProjectile;
}

void GameUnitProjectileSpawner::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    infoMap.clear();
    // The map points into projectileTemplates, so that vector must not grow or be replaced after
    // this.
    for (const ProjectileSpawnInfo& info : projectileTemplates) infoMap[info.TypeId] = &info;
}

void GameUnitProjectileSpawner::OnModelChanged(const std::shared_ptr<IGameUnitController>& model) {
    if (!projectileService || !projectileService->HasValue() || !projectileService->Value()) return;
    const Platform::Engine::WeakRef<GameUnitProjectileSpawner> self(*this);
    // Used only to compare addresses and never dereferenced, so it neither keeps the unit alive
    // nor needs it to be.
    const IGameUnitController* shown = model.get();
    ModelSubscriptions().Add(projectileService->Value()->ActiveProjectiles().ObserveAdd().Subscribe(
        [self,
         shown](const Platform::Rx::CollectionAddEvent<std::shared_ptr<IGameProjectile>>& added) {
            const std::shared_ptr<IGameProjectile>& projectile = added.value;
            if (!projectile || projectile->Owner().get() != shown) return;
            if (auto* spawner = self.Get()) spawner->Show(projectile);
        }));
}

void GameUnitProjectileSpawner::Show(const std::shared_ptr<IGameProjectile>& projectile) {
    if (!projectilePresenters || !projectilePresenters->HasValue()) return;
    GameProjectilePresenters* presenters = projectilePresenters->Value().Get();
    if (presenters == nullptr) return;
    const ProjectileSpawnInfo& info = InfoFor(projectile->Type());
    if (!info.Template) return;
    Platform::Vector3 start = GetNode().Position();
    if (const auto overridden = projectile->OverrideStartPosition())
        start = {overridden->x, overridden->y, 0.0f};
    // Drops the node's own depth, so both kinds of start lie in the plane z 0.
    start.z = 0.0f;
    presenters->Spawn(*info.Template, projectile, start, info.DisableDelay);
}

}  // namespace Qor::Falvenor::Game::Presentation
