/*
 * Builds the set of holders that the presentation code shares, and picks out the ones a start-up
 * container has to fill. Create() runs first and gives the fields their holders, and All() then
 * reads those same fields into a flat list for the container. A holder works as a meeting point:
 * one side binds or publishes an object into it, and the other side reads it through the same
 * pointer. Adding a holder therefore takes an assignment in Create() and, if the container is to
 * fill it, an entry in All() as well.
 */
#include "project/Presentation/Scenes/GamePresentationAssets.h"

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Presentation/Scenes/GameScenes.h"
#include "project/Presentation/Store/StorePurchaseDialog.h"

namespace Qor::Falvenor::Presentation {

// The caller receives shared ownership of one mutable set. Fields may be replaced afterwards,
// which is how the game hands over holders that its start-up already owns, and All() lists
// whatever the fields point to when it is called.
std::shared_ptr<GamePresentationAssets> GamePresentationAssets::Create() {
    using ReactiveAssets::LoadAsset;
    auto assets = std::make_shared<GamePresentationAssets>();
    assets->gameController = LoadAsset<Game::GameControllerReactiveAsset>();
    assets->damageService = LoadAsset<Game::GameDamageServiceReactiveAsset>();
    assets->tapDamage = LoadAsset<Game::GameTapDamageControllerReactiveAsset>();
    assets->levelSelection = LoadAsset<Game::GameLevelSelectionControllerReactiveAsset>();
    assets->loot = LoadAsset<Game::GameUnitLootControllerReactiveAsset>();
    assets->physicsWorld = LoadAsset<Game::PhysicsWorld2DReactiveAsset>();
    assets->inventory = LoadAsset<Items::InventoryReactiveAsset>();
    assets->pooledComponents =
        LoadAsset<ReactiveAssets::PooledReactiveAssetReferenceComponentsManagerReactiveAsset>();
    assets->battleCamera = LoadAsset<Cameras::CameraReactiveAsset>(BattleCameraAssetId);
    assets->flyingIcons = LoadAsset<FlyingIcons::FlyingIconsControllerReactiveAsset>();
    // The sounds bring their own group of holders, which All() later unpacks one by one.
    assets->sounds = GameSounds::Create();
    assets->shop = LoadAsset<Qor::Shop::ShopControllerReactiveAsset>();
    assets->pages = LoadAsset<SceneManagement::PageSceneControllerReactiveAsset>();
    // A plain object, made directly because it has no asset id. The header only forward-declares
    // its class, so this file includes the full definition.
    assets->storeDialog = std::make_shared<StorePurchaseRequests>();
    assets->gearChest = LoadAsset<Gear::GearChestControllerReactiveAsset>();
    assets->gearChestPopUp = LoadAsset<Gear::GearChestPopUpControllerReactiveAsset>();
    assets->rewardsPopUp = LoadAsset<Items::RewardsPopUpControllerReactiveAsset>();
    assets->selectedHero = LoadAsset<Heroes::HeroControllerReactiveAsset>();
    assets->notificationBadges =
        LoadAsset<Qor::NotificationBadges::NotificationBadgeControllerReactiveAsset>();
    // The page loaders share one holder type and differ only by id, so the scene id serves both as
    // the map key and as the id of the holder. A different string in either place would make a
    // lookup by page return a holder bound under another key.
    for (const auto& page : GameScenes::NavigationPages())
        assets->pageLoaders.Add(
            std::string(page.sceneId),
            LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(std::string(page.sceneId)));
    // These two pages are added by hand after the navigation pages, so their loaders also come
    // last in the map.
    for (const auto page : {SceneIds::Pages::LuckyDrawPage, SceneIds::Pages::BattlePassPage})
        assets->pageLoaders.Add(
            std::string(page),
            LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(std::string(page)));
    assets->luckyDraw = LoadAsset<Qor::LuckyDraw::LuckyDrawControllerReactiveAsset>();
    assets->battlePass = LoadAsset<Qor::BattlePass::BattlePassControllerReactiveAsset>();
    assets->battlePassQuestResetHandler =
        LoadAsset<Qor::BattlePass::BattlePassQuestResetHandlerReactiveAsset>();
    assets->liveOpsEvents =
        LoadAsset<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>();
    assets->luckyWheel = LoadAsset<LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>();
    // The pop-up loaders have the same type as the page loaders but stay outside pageLoaders, so a
    // walk over that map yields pages only.
    assets->luckyWheelPopUp = LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(
        std::string(SceneIds::PopUps::LuckyWheelPopUp));
    assets->heroSelection = LoadAsset<Heroes::HeroSelectionControllerReactiveAsset>();
    assets->tooltips = LoadAsset<Tooltips::TooltipControllerReactiveAsset>();
    assets->celebrationEffect =
        LoadAsset<ScreenEffects::ScreenEffectReactiveAsset>(CelebrationEffectId);
    assets->projectiles = LoadAsset<Game::GameProjectileServiceReactiveAsset>();
    assets->projectilePresenters =
        LoadAsset<Game::Presentation::GameProjectilePresentersReactiveAsset>();
    assets->timedObjects = LoadAsset<Game::Presentation::PooledTimedObjectSpawnerReactiveAsset>();
    assets->floatingTexts =
        LoadAsset<FloatingNumbers::Presentation::FloatingTextsPresenterReactiveAsset>();
    assets->timedAds = LoadAsset<TimedAdPlacements::TimedAdPlacementManagerReactiveAsset>();
    assets->incomeBuff = LoadAsset<AdPlacements::IncomeBuffAdPlacementReactiveAsset>();
    assets->idleIncome = LoadAsset<IdleIncome::IdleIncomeControllerReactiveAsset>();
    // The id selects which generator this holder stands for; another generator would need its own
    // holder with its own id.
    assets->incomeGenerator = LoadAsset<IncomeGenerators::IncomeGeneratorReactiveAsset>(
        std::string(IncomeGeneratorIds::LemonadeStand));
    assets->offerHighlights = LoadAsset<Shop::OfferHighlightControllerReactiveAsset>();
    assets->noAdsOfferPopUp = LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(
        std::string(SceneIds::PopUps::NoAdsOfferPopUp));
    assets->audio = LoadAsset<Audio::AudioControllerReactiveAsset>();
    assets->haptics = LoadAsset<Haptics::HapticsEnabledControllerReactiveAsset>();
    assets->consent = LoadAsset<AcceptTermsOfService::ConsentInformationReactiveAsset>();
    assets->settingsPopUp = LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(
        std::string(SceneIds::PopUps::SettingsPopUp));
    // The energy field has not been assigned and is still null here, so code that uses it has to
    // test the pointer first.
    return assets;
}

// The list is built anew on each call and returned by value, so replacing a field later does not
// change a list already handed out. The sounds pointer is followed without a test, which makes
// Create(), or an equal assignment, a precondition.
Bootstrapping::BootstrappingContainer::AssetList GamePresentationAssets::All() const {
    Bootstrapping::BootstrappingContainer::AssetList all{
        gameController, damageService, tapDamage,        levelSelection, loot,
        physicsWorld,   inventory,     pooledComponents, flyingIcons};
    for (const auto& sound : sounds->All()) all.push_back(sound);
    all.push_back(shop);
    all.push_back(pages);
    // Loaders for the lucky draw and battle pass pages are included here, although the controllers
    // of those features are left out. With five navigation pages and distinct ids the loop adds 5
    // + 2 = 7 entries, giving 9 + 2 + 7 + 17 = 35 in the finished list, plus the sounds.
    for (const auto& [id, loader] : pageLoaders) all.push_back(loader);
    all.push_back(gearChest);
    all.push_back(gearChestPopUp);
    all.push_back(rewardsPopUp);
    all.push_back(heroSelection);
    all.push_back(tooltips);
    all.push_back(celebrationEffect);
    all.push_back(projectiles);
    all.push_back(timedAds);
    all.push_back(incomeBuff);
    all.push_back(idleIncome);
    all.push_back(incomeGenerator);
    all.push_back(offerHighlights);
    all.push_back(noAdsOfferPopUp);
    all.push_back(audio);
    all.push_back(haptics);
    all.push_back(settingsPopUp);
    // Only the loader of the pop-up is listed; the luckyWheel holder it shows is supplied
    // separately.
    all.push_back(luckyWheelPopUp);
    return all;
}

}  // namespace Qor::Falvenor::Presentation
