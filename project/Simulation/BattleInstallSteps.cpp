/*
 * Fills a bootstrapping container with the battle's object graph, one static step at a time.
 * Config records go in first under their own ids, because later code fetches them back as id-keyed
 * maps. The battle step then builds its services bottom-up and hands each one straight to the
 * next, while the hero and gear steps look up what is already bound. Two circular needs are closed
 * with reactive properties that are requested before their value is bound. The selected-hero asset
 * is the channel shared by the battle, hero and gear steps.
 */
#include "project/Simulation/BattleInstallSteps.h"

#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IFrameSource.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/DamageService.h"
#include "project/Domain/Game/GameController.h"
#include "project/Domain/Game/GameLevelSelectionController.h"
#include "project/Domain/Game/GameOverController.h"
#include "project/Domain/Game/GameProjectileService.h"
#include "project/Domain/Game/GameStageController.h"
#include "project/Domain/Game/GameTapDamageController.h"
#include "project/Domain/Game/GameUnitActionFactory.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/GameUnitLootController.h"
#include "project/Domain/Game/GameUnitSpawner.h"
#include "project/Domain/Gear/GearChestController.h"
#include "project/Domain/Gear/GearChestPopUpController.h"
#include "project/Domain/Gear/GearControllerFactory.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroGearEquipmentController.h"
#include "project/Domain/Heroes/HeroLevelController.h"
#include "project/Domain/Heroes/HeroSelectionController.h"
#include "project/Domain/Heroes/PlayerHeroSource.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"

namespace Qor::Falvenor::Simulation {

using Bootstrapping::BootstrappingContainer;

// Ids must be unique within each list, since a repeated one makes the second Bind fail. This runs
// before InstallGame, whose spawner takes the unit configs from these keyed bindings and not from
// the list.
void BattleInstallSteps::InstallUnitAndActionConfigs(BootstrappingContainer& container) {
    for (const auto& unit : *container.Get<Game::GameUnitConfigList>())
        container.Bind<Game::GameUnitConfig>(unit, unit->TypeId);
    for (const auto& action : *container.Get<Game::GameUnitActionConfigList>())
        container.Bind<Game::GameUnitActionConfig>(action, action->Id);
}

void BattleInstallSteps::InstallGame(
    BootstrappingContainer& container,
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero,
    std::shared_ptr<Cameras::CameraReactiveAsset> gameCamera) {
    using namespace Game;
    // Fetched once, so the spawner and the loot controller draw from the same random source.
    const auto random = container.Get<Platform::Services::IRandom>();
    const auto frames = container.Get<Platform::Engine::IFrameSource>();
    // Bind hands back the bound pointer under the interface type, which spares the lines below a
    // second lookup.
    const auto damage = container.Bind<IGameDamageService>(std::make_shared<DamageService>());
    container.Bind<GameUnitActionFactory>(std::make_shared<GameUnitActionFactory>(frames));
    const auto units = container.Bind<GameUnitControllerFactory>(
        std::make_shared<GameUnitControllerFactory>(frames));
    // Level selection needs the game controller, which needs this object, so a plain Get would
    // fail here. Taking a property breaks the circle: the value arrives when the level selection
    // is bound further down.
    const auto gameOver = container.Bind<IGameOverController>(std::make_shared<GameOverController>(
        container.GetAsReadOnlyReactiveProperty<IGameLevelSelectionController>()));
    const auto stages =
        container.Bind<IGameStageController>(std::make_shared<GameStageController>(damage));
    // Hero selection is bound by InstallHeroes, which itself needs the game controller made below,
    // so the spawner's hero source also receives a property that is filled later.
    const auto spawner = container.Bind<IGameUnitSpawner>(std::make_shared<GameUnitSpawner>(
        units, stages,
        std::make_shared<Heroes::PlayerHeroSource>(
            container.GetAsReadOnlyReactiveProperty<Heroes::IHeroSelectionController>()),
        container.GetAllWithId<std::string, GameUnitConfig>(), random, frames));
    const auto game = container.Bind<IGameController>(
        std::make_shared<GameController>(spawner, stages, gameOver));
    // This binding gives the property held by GameOverController its value and closes the circle
    // opened above.
    container.Bind<IGameLevelSelectionController>(std::make_shared<GameLevelSelectionController>(
        game, *container.Get<GameLevelConfigList>()));
    // This hero source reads the asset the caller already holds, so unlike the spawner's it needs
    // no deferred lookup. Both arguments are moved because this is their last use.
    container.Bind<IGameTapDamageController>(std::make_shared<GameTapDamageController>(
        damage, std::make_shared<Heroes::PlayerHeroSource>(std::move(selectedHero)),
        std::move(gameCamera), container.Get<GameTapDamageConfig>(),
        container.Get<Platform::Physics2D::PhysicsWorld2D>(), frames,
        GameTapDamageController::UITapReader(container.Get<Platform::Engine::EngineHandle>())));
    container.Bind<IGameProjectileService>(std::make_shared<GameProjectileService>());
    container.Bind<IGameUnitLootController>(std::make_shared<GameUnitLootController>(
        container.Get<GameUnitLootConfig>(), damage, container.Get<Items::IInventory>(), random));
}

void BattleInstallSteps::InstallHeroes(
    BootstrappingContainer& container,
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero) {
    using namespace Heroes;
    for (const auto& hero : *container.Get<HeroConfigList>())
        container.Bind<HeroConfig>(hero, hero->Id);
    const auto game = container.Get<Game::IGameController>();
    const auto actions = container.Get<Game::GameUnitActionFactory>();
    const auto damage = container.Get<Game::IGameDamageService>();
    Platform::OrderedMap<std::string, IHeroSelectionController::HeroPtr> heroes;
    // The level and gear controllers come before the hero because its constructor takes both. All
    // three share one key, so a hero with id K has three entries under K, told apart by their
    // interface type.
    for (const auto& [key, hero] : container.GetAllWithId<std::string, HeroConfig>()) {
        const auto level = container.Bind<IHeroLevelController>(
            std::make_shared<HeroLevelController>(hero, game, actions, damage, BigDouble::Zero, 1),
            key);
        const auto gear = container.Bind<IHeroGearEquipmentController>(
            std::make_shared<HeroGearEquipmentController>(hero, game), key);
        heroes.Add(key, container.Bind<IHeroController>(
                            std::make_shared<HeroController>(hero, level, gear), key));
    }
    // This is shared_ptr's aliasing constructor: the result points at the property inside the
    // asset but shares ownership of the whole asset, so the property stays valid for as long as
    // the selection controller holds it. A hero selected through it appears in the asset that the
    // tap and gear code read.
    std::shared_ptr<Platform::Rx::IReactiveProperty<IHeroSelectionController::HeroPtr>> selected(
        selectedHero, &selectedHero->AsProperty());
    container.Bind<IHeroSelectionController>(
        std::make_shared<HeroSelectionController>(std::move(heroes), std::move(selected), ""));
}

void BattleInstallSteps::InstallGear(
    BootstrappingContainer& container,
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero) {
    using namespace Gear;
    for (const auto& gear : *container.Get<GearConfigList>())
        container.Bind<GearConfig>(gear, gear->TypeId);
    const auto factory =
        container.Bind<GearControllerFactory>(std::make_shared<GearControllerFactory>());
    using EquipmentPtr = GearChestPopUpController::EquipmentPtr;
    // The equipment of whichever hero is selected; the property keeps the holder alive.
    auto equipment = Platform::Rx::ToReadOnlyReactiveProperty(
        Platform::Rx::Select(
            Platform::Rx::Observable<Heroes::HeroControllerReactiveAsset::ValueType>(selectedHero),
            [](const std::shared_ptr<Heroes::IHeroController>& hero) {
                // With no hero selected this yields a null equipment pointer, so whoever reads the
                // property has to expect null.
                return hero ? hero->GearEquipment() : EquipmentPtr();
            }),
        EquipmentPtr());
    const auto popUp =
        container.Bind<IGearChestPopUpController>(std::make_shared<GearChestPopUpController>(
            container.Get<SceneManagement::ISceneLoader>(
                std::string(SceneIds::PopUps::GearChestPopUp)),
            std::move(equipment)));
    // The chest controller takes a plain vector, so the keys are dropped and the container's order
    // is kept. It covers every GearConfig bound by now, including one bound before this step.
    std::vector<std::shared_ptr<GearConfig>> gear;
    for (const auto& [key, config] : container.GetAllWithId<std::string, GearConfig>())
        gear.push_back(config);
    container.Bind<IGearChestController>(std::make_shared<GearChestController>(
        std::move(gear), popUp, factory, container.Get<Items::IInventory>(),
        container.Get<Platform::Services::IRandom>()));
}

}  // namespace Qor::Falvenor::Simulation
