// The install steps of the project bootstrapper, in the order the run calls them.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/ActionQueue/IActionQueue.h"
#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionInsufficientAmountDecorator.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpController.h"
#include "common/OverlayText/IOverlayTextController.h"
#include "common/OverlayText/OverlayTextController.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "common/Saving/BinaryPathSerializer.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISerializerToPath.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SignalBus/ISignalBus.h"
#include "common/SignalBus/SignalBus.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "common/TimeProvider/TimeProvider.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/services/IRandom.h"
#include "platform/services/SeededRandom.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/ProcessingPipelineIds.h"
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
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Domain/Heroes/HeroGearEquipmentController.h"
#include "project/Domain/Heroes/HeroLevelController.h"
#include "project/Domain/Heroes/HeroSelectionController.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/Inventory/StartingInventoryConfig.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"

namespace Qor::Falvenor::Bootstrapping {

using BigPipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;

template <class T>
std::shared_ptr<T> BootstrapProjectInternal::Configuration() const {
    if (HasValue<T>()) return Get<T>();
    const auto all = GetAll<T>();
    if (all.size() == 1) return all.front();
    return Get<T>();
}

void BootstrapProjectInternal::InstallIndependentObjects() {
    Bind<ActionQueues::IActionQueue>(std::make_shared<ActionQueues::SequentialActionQueue>());
    Pending("pooled presenter lists");
    Bind<Signals::ISignalBus>(std::make_shared<Signals::SignalBus>());
    Bind<OverlayText::IOverlayTextController>(
        std::make_shared<OverlayText::OverlayTextController>());
    Bind<TimeProviders::ITimeProvider>(std::make_shared<TimeProviders::TimeProvider>(0.0f, clock));
    Pending("tooltips");
    Pending("haptics");
    Pending("audio player pool");
    Pending("audio controller");
    Pending("sound effects");
    Pending("screen effects");
    const auto serializer =
        std::make_shared<Qor::Saving::BinaryPathSerializer>(DataFolder().FileAccess());
    Bind<Qor::Saving::IDeserializerFromPath>(serializer);
    Bind<Qor::Saving::ISerializerToPath>(serializer);
    // The battle's own services, which the unit, action and gear factories look up: the random
    // source of this attempt and the 2D world of the units' colliders.
    Bind<Platform::Services::IRandom>(
        std::make_shared<Platform::Services::SeededRandom>(randomSeed));
    Bind<Platform::Physics2D::PhysicsWorld2D>(
        std::make_shared<Platform::Physics2D::PhysicsWorld2D>());
    for (const auto& unit : *Configuration<Game::GameUnitConfigList>())
        Bind<Game::GameUnitConfig>(unit, unit->TypeId);
    for (const auto& action : *Configuration<Game::GameUnitActionConfigList>())
        Bind<Game::GameUnitActionConfig>(action, action->Id);
}

void BootstrapProjectInternal::InstallProcessingPipelines() {
    const auto global =
        Bind<BigPipeline>(std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
                          ProcessingPipelineIds::GlobalIncome);
    for (const std::string_view sourceId : IncomeGeneratorIds::All) {
        const auto income = Bind<BigPipeline>(
            std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
            ProcessingPipelineIds::GetIncomeFromIncomeSourceId(sourceId));
        // Last of the source's processors: whatever the global income pipeline does.
        auto handle = std::make_shared<Platform::Rx::SerialDisposable>();
        handle->Set(income->AddProcessor([global](BigDouble& value) { global->Process(value); },
                                         global->OnUpdated(),
                                         std::numeric_limits<std::int32_t>::max()));
        Bind<Platform::Rx::IDisposable>(handle);
        Bind<BigPipeline>(std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
                          ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(sourceId));
    }
}

void BootstrapProjectInternal::InstallInventory() {
    const auto presentation = Bind<Items::IInventoryItemPresentationProvider>(
        std::make_shared<Items::InventoryItemPresentationProvider>(
            GetAll<Items::InventoryItemPresentationConfig>()));
    const auto& saved = saveData->InventorySaveData->ItemAmountsPerUniqueId;
    std::vector<Items::IReadOnlyInventory::ItemPointer> items;
    for (const std::string_view id : {ItemIds::Currencies::SoftCurrency,
                                      ItemIds::Currencies::HardCurrency, ItemIds::GearChestKeys}) {
        const BigDouble* amount = saved.Find(std::string(id));
        items.push_back(std::make_shared<const Items::InventoryItem>(
            std::string(id), amount != nullptr ? *amount : BigDouble::Zero));
    }
    const auto inventory = Bind<Items::IInventory>(
        std::make_shared<Items::InventoryItemCollectionInsufficientAmountDecorator>(
            std::make_shared<Items::Inventory>(std::move(items)),
            Get<OverlayText::IOverlayTextController>(), presentation, InsufficientAmountFormat));
    Bind<Items::IRewardsPopUpController>(std::make_shared<Items::RewardsPopUpController>(
        Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::RewardsPopUp))));
    Bind<Inventory::InventorySaveDataController>(
        std::make_shared<Inventory::InventorySaveDataController>(saveData->InventorySaveData,
                                                                 inventory));
    if (saveData->MetaSaveData->SessionCount == 0)
        inventory->Add(
            Configuration<Grubbletin::Inventory::StartingInventoryConfig>()->StartingInventory);
    Pending("flying icons");
}

void BootstrapProjectInternal::InstallAds() { Pending("advertisements"); }

void BootstrapProjectInternal::InstallAnalytics() { Pending("analytics"); }

void BootstrapProjectInternal::InstallGame() {
    const auto damage = Bind<Game::IGameDamageService>(std::make_shared<Game::DamageService>());
    Bind<Game::GameUnitActionFactory>(std::make_shared<Game::GameUnitActionFactory>());
    const auto units =
        Bind<Game::GameUnitControllerFactory>(std::make_shared<Game::GameUnitControllerFactory>());
    const auto gameOver =
        Bind<Game::IGameOverController>(std::make_shared<Game::GameOverController>(
            GetAsReadOnlyReactiveProperty<Game::IGameLevelSelectionController>()));
    const auto stages =
        Bind<Game::IGameStageController>(std::make_shared<Game::GameStageController>(damage));
    const auto spawner = Bind<Game::IGameUnitSpawner>(std::make_shared<Game::GameUnitSpawner>(
        units, stages, GetAsReadOnlyReactiveProperty<Heroes::IHeroSelectionController>(),
        GetAllWithId<std::string, Game::GameUnitConfig>(), Get<Platform::Services::IRandom>()));
    const auto game = Bind<Game::IGameController>(
        std::make_shared<Game::GameController>(spawner, stages, gameOver));
    Bind<Game::IGameLevelSelectionController>(std::make_shared<Game::GameLevelSelectionController>(
        game, *Configuration<Game::GameLevelConfigList>()));
    Bind<Game::IGameTapDamageController>(std::make_shared<Game::GameTapDamageController>(
        damage, GetReactiveAsset<Heroes::HeroControllerReactiveAsset>(),
        gameCamera ? gameCamera
                   : std::make_shared<Platform::Rx::ReactiveProperty<
                         Platform::Engine::WeakRef<Platform::World::WorldCamera>>>(),
        Configuration<Game::GameTapDamageConfig>(), Get<Platform::Physics2D::PhysicsWorld2D>()));
    Bind<Game::IGameProjectileService>(std::make_shared<Game::GameProjectileService>());
    Bind<Game::IGameUnitLootController>(std::make_shared<Game::GameUnitLootController>(
        Configuration<Game::GameUnitLootConfig>(), damage, Get<Items::IInventory>(),
        Get<Platform::Services::IRandom>()));
}

void BootstrapProjectInternal::InstallHeroes() {
    for (const auto& hero : *Configuration<Heroes::HeroConfigList>())
        Bind<Heroes::HeroConfig>(hero, hero->Id);
    const auto game = Get<Game::IGameController>();
    const auto actions = Get<Game::GameUnitActionFactory>();
    const auto damage = Get<Game::IGameDamageService>();
    for (const auto& [id, hero] : GetAllWithId<std::string, Heroes::HeroConfig>()) {
        const auto level =
            Bind<Heroes::IHeroLevelController>(std::make_shared<Heroes::HeroLevelController>(
                                                   hero, game, actions, damage, BigDouble::Zero, 1),
                                               id);
        const auto gear = Bind<Heroes::IHeroGearEquipmentController>(
            std::make_shared<Heroes::HeroGearEquipmentController>(hero, game), id);
        Bind<Heroes::IHeroController>(std::make_shared<Heroes::HeroController>(hero, level, gear),
                                      id);
    }
    const auto selected = GetReactiveAsset<Heroes::HeroControllerReactiveAsset>();
    Bind<Heroes::IHeroSelectionController>(std::make_shared<Heroes::HeroSelectionController>(
        GetAllWithId<std::string, Heroes::IHeroController>(),
        std::shared_ptr<Platform::Rx::IReactiveProperty<std::shared_ptr<Heroes::IHeroController>>>(
            selected, &selected->AsProperty()),
        std::string()));
}

void BootstrapProjectInternal::InstallGear() {
    for (const auto& gear : *Configuration<Gear::GearConfigList>())
        Bind<Gear::GearConfig>(gear, gear->TypeId);
    const auto factory =
        Bind<Gear::GearControllerFactory>(std::make_shared<Gear::GearControllerFactory>());
    const std::shared_ptr<
        Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<Heroes::IHeroController>>>
        selected = GetReactiveAsset<Heroes::HeroControllerReactiveAsset>();
    const auto popUp =
        Bind<Gear::IGearChestPopUpController>(std::make_shared<Gear::GearChestPopUpController>(
            Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::GearChestPopUp)),
            Platform::Rx::ToReadOnlyReactiveProperty(Platform::Rx::Select(
                selected, [](const std::shared_ptr<Heroes::IHeroController>& hero) {
                    return hero ? hero->GearEquipment()
                                : std::shared_ptr<Heroes::IHeroGearEquipmentController>();
                }))));
    Bind<Gear::IGearChestController>(std::make_shared<Gear::GearChestController>(
        GetAll<Gear::GearConfig>(), popUp, factory, Get<Items::IInventory>(),
        Get<Platform::Services::IRandom>()));
}

}  // namespace Qor::Falvenor::Bootstrapping
