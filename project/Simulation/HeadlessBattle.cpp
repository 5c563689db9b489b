/*
 * Builds a complete battle without a screen and advances it in fixed steps. The constructor binds
 * the services, runs the install steps in the order their lookups demand, subscribes the defeat
 * counter and only then initialises the bound objects, so the counter is listening before they
 * start to act. RunFrames drives the engine, defeats reach the counters through the subscription,
 * and Summary combines those counters with values read from the container at that moment.
 */
#include "project/Simulation/HeadlessBattle.h"

#include <utility>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionInsufficientAmountDecorator.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/OverlayText/OverlayTextController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ManualSceneLoader.h"
#include "platform/core/Format.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/SeededRandom.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Simulation/BattleInstallSteps.h"

namespace Qor::Falvenor::Simulation {

namespace {

// The message the player's inventory shows when a single item cannot be afforded.
constexpr const char* InsufficientAmountFormat = "Not enough {0}";

}  // namespace

// For example, 3600 frames and 60.04 seconds give "Battle: 3600 frames, 60.0 s of game time" as
// the first line.
std::string BattleSummary::ToText() const {
    using Platform::Format;
    return Format("Battle: {0} frames, {1:F1} s of game time\n", frames, seconds) +
           Format("Kills: {0}\n", kills) + Format("Stage reached: {0}\n", stageReached) +
           Format("Player deaths: {0}\n", playerDeaths) +
           Format("Soft currency: {0}\n", softCurrency.ToString("F0")) +
           Format("Gear-chest keys: {0}\n", keys.ToString("F0")) +
           Format("Hero level: {0} ({1} experience)\n", heroLevel, heroExperience.ToString("F0"));
}

// The container starts out holding the configuration assets, which is how the first install step
// finds its config lists.
HeadlessBattle::HeadlessBattle(const Configuration::GameConfigurationAssets& assets,
                               std::uint64_t seed)
    : engine(std::make_shared<Platform::Tasks::ManualRealTimeClock>()),
      selectedHero(ReactiveAssets::LoadAsset<Heroes::HeroControllerReactiveAsset>("SelectedHero")),
      gameCamera(ReactiveAssets::LoadAsset<Cameras::CameraReactiveAsset>("GameCamera")),
      container(std::make_shared<Bootstrapping::BootstrappingContainer>(assets.All())) {
    auto& c = *container;
    // Agrees with FrameTime, the step that RunFrames passes to the engine.
    engine.SetTargetFrameRate(60);

    // What the start-up binds before the battle.
    c.Bind<Platform::Engine::IFrameSource>(c.Bind<Platform::Engine::EngineHandle>(engine.Handle()));
    // The install steps take their random source from this binding, so the seed decides their
    // draws.
    c.Bind<Platform::Services::IRandom>(std::make_shared<Platform::Services::SeededRandom>(seed));
    const auto world = c.Bind<Platform::Physics2D::PhysicsWorld2D>(
        std::make_shared<Platform::Physics2D::PhysicsWorld2D>());
    const auto overlayText = c.Bind<OverlayText::IOverlayTextController>(
        std::make_shared<OverlayText::OverlayTextController>());
    BattleInstallSteps::InstallUnitAndActionConfigs(c);

    const auto presentation = c.Bind<Items::IInventoryItemPresentationProvider>(
        std::make_shared<Items::InventoryItemPresentationProvider>(
            std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{}));
    std::vector<Items::IReadOnlyInventory::ItemPointer> items;
    for (const std::string_view id : {ItemIds::Currencies::SoftCurrency,
                                      ItemIds::Currencies::HardCurrency, ItemIds::GearChestKeys})
        items.push_back(
            std::make_shared<const Items::InventoryItem>(std::string(id), BigDouble::Zero));
    // The inventory is wrapped before it is bound, so a lookup of IInventory gets the decorator
    // and not the plain inventory inside it.
    const auto inventory = c.Bind<Items::IInventory>(
        std::make_shared<Items::InventoryItemCollectionInsufficientAmountDecorator>(
            std::make_shared<Items::Inventory>(std::move(items)), overlayText, presentation,
            InsufficientAmountFormat));
    // Added before the battle's controllers exist, so they find the starting amounts already there
    // and do not see them arrive as a change.
    inventory->Add(c.Get<Grubbletin::Inventory::StartingInventoryConfig>()->StartingInventory);
    // InstallGear looks the loader up by this same scene id and fails without it.
    c.Bind<SceneManagement::ISceneLoader>(
        std::make_shared<SceneManagement::ManualSceneLoader>(
            nullptr, std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false)),
        SceneIds::PopUps::GearChestPopUp);

    // InstallHeroes fetches the game controller, action factory and damage service bound here, so
    // these two steps cannot be swapped.
    BattleInstallSteps::InstallGame(c, selectedHero, gameCamera);
    BattleInstallSteps::InstallHeroes(c, selectedHero);
    BattleInstallSteps::InstallGear(c, selectedHero);

    presenters = std::make_unique<Game::HeadlessGameUnitWorldPresenters>(
        c.Get<Game::GameUnitControllerFactory>()->ActiveControllers(), *world, engine.Handle());
    // A unit on any side other than Enemy counts as a player death. The callback captures `this`,
    // so the subscription must end before the object does.
    defeats = c.Get<Game::IGameDamageService>()->OnUnitDefeated().Subscribe(
        [this](const std::shared_ptr<Game::IGameUnitController>& unit) {
            if (unit->Side() == Game::GameUnitSide::Enemy)
                ++kills;
            else
                ++playerDeaths;
        });

    // These two calls come last because the bindings and the defeat counter have to be in place
    // before the bound objects begin to work.
    c.InstallTickProvider();
    c.InitializeBoundObjects();
}

// The counter is detached first, so nothing that happens during teardown reaches it. The
// presenters go after the container's objects are disposed, while the engine, declared first and
// therefore destroyed last, still exists.
HeadlessBattle::~HeadlessBattle() {
    defeats.Dispose();
    container->DisposeBoundObjects();
    presenters.reset();
}

// Calls add up: 60 frames and then 60 more leave the counter at 120. A count of zero or less does
// nothing, and a frame is counted only once its step has returned.
void HeadlessBattle::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        engine.Step(FrameTime);
        ++frames;
    }
}

// May be called between runs of frames, as it changes none of the battle's counters.
BattleSummary HeadlessBattle::Summary() {
    BattleSummary summary;
    summary.frames = frames;
    summary.seconds = engine.GetClock().Time();
    summary.kills = kills;
    summary.playerDeaths = playerDeaths;
    const auto game = container->Get<Game::IGameController>();
    summary.stageReached = game->StageController()->CurrentStageIndex().Value();
    const auto inventory = container->Get<Items::IInventory>();
    summary.softCurrency = inventory->GetItemAmount(ItemIds::Currencies::SoftCurrency).Value();
    summary.keys = inventory->GetItemAmount(ItemIds::GearChestKeys).Value();
    // Without a selected hero, or with one that has no level controller, level and experience keep
    // their default values.
    if (const auto& hero = selectedHero->Value(); hero && hero->Level()) {
        summary.heroLevel = hero->Level()->CurrentLevel().Value();
        summary.heroExperience = hero->Level()->CurrentExperience().Value();
    }
    return summary;
}

}  // namespace Qor::Falvenor::Simulation
