#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Template.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Presentation/Game/GameProjectilePresenters.h"
#include "project/Presentation/ReactiveAssets/GameProjectileServiceReactiveAsset.h"

namespace Qor::Falvenor::Game::Presentation {

// Notices the projectiles its unit fires: while it has a unit it follows the additions to the
// projectile service's ActiveProjectiles (the service read from its holder when the unit arrives)
// and, for each projectile whose Owner is its unit, asks the holder's GameProjectilePresenters to
// fly the template of the entry of ProjectileTemplates with the projectile's Type (a later entry
// with the same id replaces an earlier one; DefaultProjectile for other types) from the
// projectile's OverrideStartPosition, or else from this spawner's own position (z 0), with the
// entry's DisableDelay.
class GameUnitProjectileSpawner final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>> {
public:
    struct ProjectileSpawnInfo {
        std::string TypeId;
        std::shared_ptr<const Platform::Engine::Template> Template;
        float DisableDelay = 0.0f;
    };

    // --- scene data, set before the component is created ---
    void SetProjectilePresenters(std::shared_ptr<GameProjectilePresentersReactiveAsset> value) {
        projectilePresenters = std::move(value);
    }
    void SetProjectileService(std::shared_ptr<GameProjectileServiceReactiveAsset> value) {
        projectileService = std::move(value);
    }
    ProjectileSpawnInfo& DefaultProjectile() noexcept { return defaultProjectile; }
    std::vector<ProjectileSpawnInfo>& ProjectileTemplates() noexcept { return projectileTemplates; }

    // The entry a projectile type is drawn with.
    const ProjectileSpawnInfo& InfoFor(const std::string& type) const;

protected:
    void OnCreate() override;
    void OnModelChanged(const std::shared_ptr<IGameUnitController>& model) override;

private:
    void Show(const std::shared_ptr<IGameProjectile>& projectile);

    std::shared_ptr<GameProjectilePresentersReactiveAsset> projectilePresenters;
    std::shared_ptr<GameProjectileServiceReactiveAsset> projectileService;
    ProjectileSpawnInfo defaultProjectile;
    std::vector<ProjectileSpawnInfo> projectileTemplates;
    std::map<std::string, const ProjectileSpawnInfo*, std::less<>> infoMap;
};

}  // namespace Qor::Falvenor::Game::Presentation
