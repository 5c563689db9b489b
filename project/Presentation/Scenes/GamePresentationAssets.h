#pragma once
#include <memory>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Cameras/CameraReactiveAsset.h"
#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/Inventory/InventoryReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManagerReactiveAsset.h"
#include "common/ScreenEffects/ScreenEffectReactiveAsset.h"
#include "common/Tooltips/TooltipControllerReactiveAsset.h"
#include "project/Presentation/Effects/GameSounds.h"
#include "project/Presentation/ReactiveAssets/GameControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameDamageServiceReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameLevelSelectionControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameTapDamageControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameUnitLootControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/HeroSelectionControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/PhysicsWorld2DReactiveAsset.h"

namespace Qor::Falvenor::Presentation {

// The holder assets through which the battle scene, the game page and the top bar reach the
// running game. Each is loaded (reset once) with the empty id, so a start-up container built with
// All() fills it when it binds an object of its value type under the empty key: the game
// controller, the damage service, the tap damage, the level selection, the loot, the 2D world of
// the units' colliders, the player's inventory, the pool of the pooled presenter lists, the
// flying icons' controller, the hero selection and the tooltip controller. The celebration's
// screen effect is held under CelebrationEffectId, which the effects step binds a screen effect
// under.
//
// The battle camera's holder (id BattleCameraAssetId) is not for the container: the battle scene
// publishes its camera into it, and the tap damage reads taps through it.
struct GamePresentationAssets {
    static constexpr const char* BattleCameraAssetId = "GameCamera";
    static constexpr const char* CelebrationEffectId = "screen-effect-celebration";

    std::shared_ptr<Game::GameControllerReactiveAsset> gameController;
    std::shared_ptr<Game::GameDamageServiceReactiveAsset> damageService;
    std::shared_ptr<Game::GameTapDamageControllerReactiveAsset> tapDamage;
    std::shared_ptr<Game::GameLevelSelectionControllerReactiveAsset> levelSelection;
    std::shared_ptr<Game::GameUnitLootControllerReactiveAsset> loot;
    std::shared_ptr<Game::PhysicsWorld2DReactiveAsset> physicsWorld;
    std::shared_ptr<Items::InventoryReactiveAsset> inventory;
    std::shared_ptr<ReactiveAssets::PooledReactiveAssetReferenceComponentsManagerReactiveAsset>
        pooledComponents;
    std::shared_ptr<Cameras::CameraReactiveAsset> battleCamera;
    // The flying icons' controller and the game's sound effects (filled by the effects steps).
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIcons;
    std::shared_ptr<GameSounds> sounds;
    std::shared_ptr<Heroes::HeroSelectionControllerReactiveAsset> heroSelection;
    std::shared_ptr<Tooltips::TooltipControllerReactiveAsset> tooltips;
    std::shared_ptr<ScreenEffects::ScreenEffectReactiveAsset> celebrationEffect;

    // Every holder, loaded and empty.
    static std::shared_ptr<GamePresentationAssets> Create();

    // The holders the container fills, in the order above (the camera's is not among them), the
    // sounds' after the flying icons'.
    Qor::Bootstrapping::BootstrappingContainer::AssetList All() const;
};

}  // namespace Qor::Falvenor::Presentation
