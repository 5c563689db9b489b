#pragma once
#include <memory>

#include "common/AcceptTermsOfService/ConsentInformationReactiveAsset.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "common/Audio/AudioControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/Cameras/CameraReactiveAsset.h"
#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/Haptics/HapticsEnabledControllerReactiveAsset.h"
#include "common/Inventory/InventoryReactiveAsset.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/NotificationBadges/NotificationBadgeControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManagerReactiveAsset.h"
#include "common/SceneManagement/PageSceneControllerReactiveAsset.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/ScreenEffects/ScreenEffectReactiveAsset.h"
#include "common/Shop/ShopControllerReactiveAsset.h"
#include "common/Tooltips/TooltipControllerReactiveAsset.h"
#include "platform/core/OrderedMap.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Presentation/Effects/GameSounds.h"
#include "project/Presentation/FloatingNumbers/FloatingTextsPresenter.h"
#include "project/Presentation/Game/GameProjectilePresenters.h"
#include "project/Presentation/Game/PooledTimedObjectSpawner.h"
#include "project/Presentation/ReactiveAssets/GameControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameDamageServiceReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameLevelSelectionControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameProjectileServiceReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameTapDamageControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GameUnitLootControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GearChestControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/GearChestPopUpControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/HeroSelectionControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/IncomeBuffAdPlacementReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/OfferHighlightControllerReactiveAsset.h"
#include "project/Presentation/ReactiveAssets/PhysicsWorld2DReactiveAsset.h"
#include "project/ReactiveAssets/Domain/IdleIncome/IdleIncomeControllerReactiveAsset.h"
#include "project/ReactiveAssets/Domain/IncomeGenerators/IncomeGeneratorReactiveAsset.h"

namespace Qor::Falvenor::Energy::Presentation {
struct EnergyPresentationAssets;
}

namespace Qor::Falvenor::Presentation {

class StorePurchaseRequests;

// The holder assets through which the battle scene, the pages and the top bar reach the
// running game. Each is loaded (reset once) with the empty id, so a start-up container built with
// All() fills it when it binds an object of its value type under the empty key: the game
// controller, the damage service, the tap damage, the level selection, the loot, the 2D world of
// the units' colliders, the player's inventory, the pool of the pooled presenter lists, the
// flying icons' controller, the hero selection and the tooltip controller (and the shop and the
// page controller). The celebration's screen effect is held under CelebrationEffectId, which the
// effects step binds a screen effect under; a page loader's holder has its page's scene id, the
// key the scene system binds the page's loader under.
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
    // The shop, the page controller and the loader of every page the game page's navigation
    // opens (GameScenes::NavigationPages, then "s_LuckyDrawPage" and "s_BattlePassPage"), each
    // loader's holder under its page's scene id.
    std::shared_ptr<Qor::Shop::ShopControllerReactiveAsset> shop;
    std::shared_ptr<SceneManagement::PageSceneControllerReactiveAsset> pages;
    Platform::OrderedMap<std::string, std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset>>
        pageLoaders;
    // The gear chests and their pop-up (filled by the container like the holders above).
    std::shared_ptr<Gear::GearChestControllerReactiveAsset> gearChest;
    std::shared_ptr<Gear::GearChestPopUpControllerReactiveAsset> gearChestPopUp;
    // The rewards pop-up's controller (filled by the container like the holders above).
    std::shared_ptr<Items::RewardsPopUpControllerReactiveAsset> rewardsPopUp;
    // The selected hero: not for the container, whose hero selection keeps its own holder set;
    // the game gives the start-up's holder here (an empty one until then).
    std::shared_ptr<Heroes::HeroControllerReactiveAsset> selectedHero;
    // The notification badges, likewise the start-up's holder (an empty one until the game gives
    // it), which the page buttons' badge markers read.
    std::shared_ptr<Qor::NotificationBadges::NotificationBadgeControllerReactiveAsset>
        notificationBadges;
    // The local store's questions, which the top bar's store dialog answers (not a holder: the
    // desktop game gives it to the store it starts with).
    std::shared_ptr<StorePurchaseRequests> storeDialog;
    std::shared_ptr<Heroes::HeroSelectionControllerReactiveAsset> heroSelection;
    std::shared_ptr<Tooltips::TooltipControllerReactiveAsset> tooltips;
    std::shared_ptr<ScreenEffects::ScreenEffectReactiveAsset> celebrationEffect;
    // The optional features the game page's feature buttons and their pages show: the lucky
    // draw, the active battle pass with its quest reset handler, and the event collection whose
    // windows they follow. Not for the container (empty until the game gives the holders its
    // feature install steps use); their pages' loaders are in pageLoaders under
    // "s_LuckyDrawPage" and "s_BattlePassPage".
    std::shared_ptr<Qor::LuckyDraw::LuckyDrawControllerReactiveAsset> luckyDraw;
    std::shared_ptr<Qor::BattlePass::BattlePassControllerReactiveAsset> battlePass;
    std::shared_ptr<Qor::BattlePass::BattlePassQuestResetHandlerReactiveAsset>
        battlePassQuestResetHandler;
    std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset> liveOpsEvents;
    // The wheel the lucky wheel pop-up shows (the wheel last opened; not for the container, the
    // game gives the holder its feature install steps use), and the loader of that pop-up (under
    // its scene id, filled by the container).
    std::shared_ptr<LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset> luckyWheel;
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> luckyWheelPopUp;

    // The projectile service (filled by the container), and the holders the
    // battle scene's projectile presenters, timed effects and floating texts publish themselves
    // into (not for the container).
    std::shared_ptr<Game::GameProjectileServiceReactiveAsset> projectiles;
    std::shared_ptr<TimedAdPlacements::TimedAdPlacementManagerReactiveAsset> timedAds;
    std::shared_ptr<AdPlacements::IncomeBuffAdPlacementReactiveAsset> incomeBuff;
    // The idle features, which the game's start-up does not install (filled by the container when
    // a launch installs them): the idle income controller the idle pop-up shows, and the income
    // generator of the lemonade stand (under its income source id) the game page's upgrade panel
    // shows.
    std::shared_ptr<IdleIncome::IdleIncomeControllerReactiveAsset> idleIncome;
    std::shared_ptr<IncomeGenerators::IncomeGeneratorReactiveAsset> incomeGenerator;
    std::shared_ptr<Game::Presentation::GameProjectilePresentersReactiveAsset> projectilePresenters;
    std::shared_ptr<Game::Presentation::PooledTimedObjectSpawnerReactiveAsset> timedObjects;
    std::shared_ptr<FloatingNumbers::Presentation::FloatingTextsPresenterReactiveAsset>
        floatingTexts;

    // The energy's holders, for a game whose start-up installs the energy system; null (the
    // game's own start-up): no energy is shown. Not among All(): the launch gives them.
    std::shared_ptr<Energy::Presentation::EnergyPresentationAssets> energy;
    // The special offers' highlights and the loader of the ad-free offer's pop-up (under its
    // scene id), filled by the container like the holders above.
    std::shared_ptr<Shop::OfferHighlightControllerReactiveAsset> offerHighlights;
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> noAdsOfferPopUp;
    // What the settings pop-up sets (the player volumes and the vibration setting) and the
    // loader of that pop-up (under its scene id), filled by the container like the holders above.
    std::shared_ptr<Audio::AudioControllerReactiveAsset> audio;
    std::shared_ptr<Haptics::HapticsEnabledControllerReactiveAsset> haptics;
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> settingsPopUp;
    // The consent kit whose privacy options the settings pop-up opens: not among All(), the
    // start-up keeps its own holder, which the game gives here (an empty one until then).
    std::shared_ptr<AcceptTermsOfService::ConsentInformationReactiveAsset> consent;

    // Every holder, loaded and empty.
    static std::shared_ptr<GamePresentationAssets> Create();

    // The holders the container fills, in the order above (the camera's and the selected hero's
    // are not among them): the sounds' after the flying icons', then the shop's, the page
    // controller's and the page loaders' in navigation order, the gear chest's and its pop-up's,
    // the hero selection's, the tooltips' and the celebration's, the projectile service's, the
    // timed advertisements' and the income buff's, the idle income's and the income
    // generator's, the highlights' and the ad-free pop-up loader's, the audio's, the haptics' and
    // the settings pop-up loader's, and last the lucky wheel pop-up loader's.
    Qor::Bootstrapping::BootstrappingContainer::AssetList All() const;
};

}  // namespace Qor::Falvenor::Presentation
