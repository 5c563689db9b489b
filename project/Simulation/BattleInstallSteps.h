#pragma once
#include <memory>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Cameras/CameraReactiveAsset.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"

namespace Qor::Falvenor::Simulation {

// The battle's install steps: what the start-up creates and binds for the battle, the heroes and
// the gear, in the order the start-up runs them, into any bootstrapping container. Each step looks
// up what it needs in the container (a missing value fails it with "No value found for type {0}
// and key {1}", a second binding with "Key {0} already bound to type {1}") and binds what it
// makes; nothing is initialised here (the container's initialisation phases do that).
//
// InstallUnitAndActionConfigs needs Game::GameUnitConfigList and Game::GameUnitActionConfigList.
// InstallGame needs Platform::Engine::IFrameSource (the frame source of every battle controller),
// Platform::Engine::EngineHandle (whose UI input the taps are read from),
// Platform::Services::IRandom, Platform::Physics2D::PhysicsWorld2D, Game::GameUnitStatsConfig,
// Game::GameUnitEnemyAIConfig, Game::GameLevelConfigList, Game::GameTapDamageConfig,
// Game::GameUnitLootConfig and Items::IInventory. InstallHeroes needs Heroes::HeroConfigList and
// what InstallGame bound. InstallGear needs Gear::GearConfigList, the Items::IInventory and the
// SceneManagement::ISceneLoader bound under "s_GearChestPopUp".
struct BattleInstallSteps {
    BattleInstallSteps() = delete;

    // Every GameUnitConfig of the configured list under its TypeId, then every
    // GameUnitActionConfig under its Id.
    static void InstallUnitAndActionConfigs(Qor::Bootstrapping::BootstrappingContainer& container);

    // In this order: DamageService as IGameDamageService; GameUnitActionFactory and
    // GameUnitControllerFactory (over the frame source) under their own types; GameOverController
    // (over the observable of the level selection bound below) as IGameOverController;
    // GameStageController as IGameStageController; GameUnitSpawner (the unit factory, the stage
    // controller, a Heroes::PlayerHeroSource over the observable of the IHeroSelectionController
    // that InstallHeroes binds, every GameUnitConfig by TypeId, the container's IRandom, the frame
    // source) as IGameUnitSpawner; GameController as IGameController;
    // GameLevelSelectionController over the configured level list as
    // IGameLevelSelectionController; GameTapDamageController (the damage service, a
    // Heroes::PlayerHeroSource over `selectedHero`, `gameCamera`, the GameTapDamageConfig, the
    // container's 2D world, the frame source, the UI tap reader of the EngineHandle's engine) as
    // IGameTapDamageController;
    // GameProjectileService as IGameProjectileService; GameUnitLootController (the
    // GameUnitLootConfig, the damage service, the IInventory, the IRandom) as
    // IGameUnitLootController.
    static void InstallGame(Qor::Bootstrapping::BootstrappingContainer& container,
                            std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero,
                            std::shared_ptr<Cameras::CameraReactiveAsset> gameCamera);

    // Every HeroConfig of the configured list under its Id; then for each, in the container's
    // order, a HeroLevelController (experience 0, level 1) as IHeroLevelController, a
    // HeroGearEquipmentController as IHeroGearEquipmentController and a HeroController as
    // IHeroController, each under the hero's Id; then a HeroSelectionController over every
    // IHeroController by id, with `selectedHero` as its selected-hero property and no selected id,
    // as IHeroSelectionController.
    static void InstallHeroes(Qor::Bootstrapping::BootstrappingContainer& container,
                              std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero);

    // Every GearConfig of the configured list under its TypeId; one GearControllerFactory under
    // its own type; a GearChestPopUpController (the loader of "s_GearChestPopUp", the selected
    // hero's gear equipment, empty while none is selected) as IGearChestPopUpController; a
    // GearChestController (every bound GearConfig, the pop-up controller, the factory, the
    // IInventory, the IRandom) as IGearChestController.
    static void InstallGear(Qor::Bootstrapping::BootstrappingContainer& container,
                            std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero);
};

}  // namespace Qor::Falvenor::Simulation
