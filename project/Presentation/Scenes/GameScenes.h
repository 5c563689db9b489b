#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Template.h"
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"
#include "project/Presentation/Game/BattlePixelSnap.h"
#include "project/Presentation/Game/GameUnitLook.h"
#include "project/Presentation/Scenes/GamePresentationAssets.h"

namespace Qor::Bootstrapping {
class BootstrapRunner;
}  // namespace Qor::Bootstrapping

namespace Qor::Falvenor::Presentation {

// What the game's scenes are built with.
struct GameSceneSettings {
    // Required: the holders the scenes' components read.
    std::shared_ptr<GamePresentationAssets> assets;
    // The unit types that get presenters of their own, each with its look; empty: the known
    // types (GameUnitLooks::Known). Other types are shown by the fallback presenters.
    std::vector<std::pair<std::string, Game::Presentation::GameUnitLook>> unitLooks;
    // Seeds where the battle scene's trees, rocks and flowers stand.
    std::uint64_t seed = 1;
    // The start-up whose progress and retries the loading scene shows; none: no loading scene.
    std::shared_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
    // The device clock the shop page counts its offers' waits down from; empty: the local clock.
    std::function<Platform::DateTimeOffset()> deviceClock;
    // The play time, in seconds, of the saved game a cloud copy restored, which the cloud
    // overwrite pop-up shows; empty: the pop-up does not show one.
    std::function<double()> restoredPlayTimeSeconds;

    // The looks the battle scene shows its unit types with: unitLooks, or GameUnitLooks::Known()
    // when it is empty (other types get GameUnitLooks::Fallback()).
    const std::vector<std::pair<std::string, Game::Presentation::GameUnitLook>>& ShownLooks() const;
    // How the battle scene's world presenters act for each unit type (the `world` of each shown
    // look, the fallback look's for every other type): what headless presenters
    // (Game::HeadlessWorldPresenterSettings::units) take to play the battle as the window does.
    Game::GameUnitWorldPresenterConfigs WorldPresenterConfigs() const;

    // The looks of these types (GameUnitLooks::For), for unitLooks.
    static std::vector<std::pair<std::string, Game::Presentation::GameUnitLook>> LooksOf(
        const std::vector<std::string>& typeIds);
};

// The builders of the battle scene "s_Game", the game page "s_GamePage", the top bar "s_TopBar"
// and the overlays "s_ScreenEffectsOverlay" and "s_TooltipOverlay". The engine needs WorldServices
// and a UI system before the scenes load.
//
// "s_Game", the battle: a meadow over the battle area (0, 0) to (30, 50) with trees, rocks and
// flowers; the units, each shown by a pooled world presenter of its type (AssignGameUnitWorld-
// Presenters over the game controller holder) with a shadow, its figure, a health bar that shows
// once it is hurt (always for the hero, who also stands on a gold ring) and a white flash when
// it is hit; and the battle camera (orthographic size 6, following the player's unit, drawn below
// every canvas), published into the battle camera holder, so the tap damage turns taps into
// world points. Its projectiles fly as pooled copies (GameProjectilePresenters: arrows from bows,
// bolts from staves, stones otherwise), blows and venom flash where they land (a pooled timed
// spawner), a poisoned unit turns green, and the damage each enemy takes rises over it in white
// (GameUnitsDamageNumberPresenter on a canvas over the camera's view, FloatingTextsCanvasOrder).
// Each item the loot drops flies once from where it fell to its counter on the top bar
// (GameUnitLootPresenter over the loot holder, through the flying-icons holder).
//
// "s_GamePage" (canvas order 0, laid out for 540 x 960, matching the width): a banner under the
// top bar with the level's name and stage and the enemies left (GameLevelTextPresenter), and at
// the bottom the hero's panel with its health (AssignPlayerGameUnitPresenter), a hint to tap
// enemies and the hero's action bar (a tile per action with an icon that may be used
// automatically, its name over a fill that rises as the action gets ready again). Over the hero's
// panel a row of page buttons (NavigationPages, right-aligned) opens the other pages; under the
// banner on the right the special offers' bubbles (BuildOfferBubbles: the "No Ads" bubble while the
// offer highlights highlight the ad-free offer, which opens its pop-up). Over the income boost,
// once a launch installs the income generators, the lemonade stand's upgrade panel
// (BuildIncomeGeneratorPanel). Nothing else on it takes the pointer, so taps reach the battle.
//
// "s_ShopPage" (canvas order 0, 540 x 960): under the top bar a header with the page's title and
// a back button (back one page), then one section per category of the shop holder's shop, in the
// shop's order, with a card per offer: its rewards (each line the amount and name, following the
// amount), the countdowns of its first option's daily and timed requirements, and a buy button of
// the option's kind (an in-app purchase shows the store's localized price; a currency purchase
// its cost; a free one "Claim"), which buys through the offer. Each card finds its offer by
// category and index when it is created. A hard-currency pack's card shows its gems through
// HardCurrencyShopOfferPresenter, which flies them to the counter when that pack is bought. The
// ad-free offer (category "SpecialOffers") has its own section last, "Special Offers", shown
// while the offer can be bought (NoAdsShopOfferPresenter; hidden, with one warning, when the shop
// has none, as in the start-up). Without a shop the page says so.
//
// "s_HeroPage" (canvas order 0, 540 x 960): under the top bar a header with the title "Hero" and a
// back button, then the selected hero's card (HeroPresenter over the selected hero's holder): its
// level ("Level {0}", HeroLevelPresenter), the experience bar towards the next level and the
// support skill's charge bar, which taps that hit enemies fill, with the support skill's name
// while the level has one (HeroSupportSkillPresenter over the tap damage holder, its action
// shown by an action tile).
//
// "s_GearPage" (canvas order 0, 540 x 960): a header ("Gear", back) and the gear chest card: a
// drawn chest, the gear-chest key count of the inventory and the "Open chest" button, which opens
// a chest through the gear chest holder (GearChestOpenButton).
//
// "s_GearChestPopUp" (canvas order 10): over a dimmed screen, "New gear!", the piece the hero
// wears in the new piece's slot ("Nothing worn in this slot" when empty) next to the new piece,
// up to four lines "stat   current -> new" in green when the stat rises and red when it falls,
// and the Discard and Equip buttons (GearChestPopUpPresenter over the pop-up holder).
//
// "s_RewardsPopUp" (canvas order 10): over a dimmed screen, the pop-up's title, its rewards as
// tiles (each the item's icon, amount and name) in a grid of up to eight, or in a list that
// scrolls when there are more, and the "Collect" button that closes it (RewardsPopUpPresenter
// over the rewards pop-up holder; the tiles come from the shared pool).
//
// "s_NoAdsOfferPopUp" (canvas order 10): over a dimmed screen, "No Ads", the offer's emblem and
// lines, a buy button with the store's price for the ad-free offer of the shop holder's shop, and
// "Not now" and a close cross, which close it (NoAdsOfferPopUpPresenter; a purchase plays the
// celebration and closes it too).
// "s_LuckyDrawPage" (canvas order 0, 540 x 960): a header ("Lucky Draw", a back button that
// closes the page unless a spin runs), the time left in the draw's event, the main prize, a board
// of nine slots (each its first reward's icon, amount and a "Won" overlay once won), the "Spin"
// button with the next spin's cost and the "Odds" button, which opens the odds pop-up over the
// page (every slot's chance, highest first; won slots marked "Won"). Every slot won: "Every prize
// is won!" instead of the buttons. It shows the lucky draw holder's draw (LuckyDrawUIPresenter).
//
// "s_BattlePassPage" (canvas order 0, 540 x 960): a header ("Battle Pass", back), the time left
// in the pass's event and the reached level ("Level {0}"), the progress panel (towards the next
// level; past the last level the bonus reward's cycle), the "Rewards", "Daily" and "Weekly" tabs
// with claimable markers; the rewards tab lists the levels (a pooled entry per level with the
// free and premium rewards and their Claim buttons) over "Claim all" and the premium unlock
// button (its store price), the quest tabs the quests with their renewal countdowns. It shows the
// battle pass holder's pass (BattlePassPagePresenter).
//
// "s_TopBar" (canvas order 20): the soft-currency, hard-currency and gear-chest key counts of
// the inventory holder, each on a pill with its icon. With the holders' store questions it also
// holds the local store's pop-up ("Store Dialog", canvas order StoreDialogCanvasOrder), which asks
// Confirm / Cancel / Fail for each purchase the store is asked for (BuildStorePurchaseDialog).
//
// "s_ScreenEffectsOverlay" (canvas order 40): the players of the game's screen effects; the
// celebration effect (the holder CelebrationEffectId) flashes the whole screen gold for
// CelebrationFlashSeconds and then completes. It takes no taps.
//
// "s_TooltipOverlay" (canvas order 50): TooltipViewCount pooled tooltip views (a dark pill with a
// line of text) over the whole screen, showing the tooltip controller holder's tooltips.
//
// "s_Loading", the start-up's loading screen (canvas order 100, over everything, 540 x 960): a
// night sky over dark hills, the game's crest and title, a rounded loading bar whose fill slides
// in under a rounded mask, a status area and a tip, all driven by the BootstrapPresenter (on the
// "Column" node): the bar runs ahead of the runner's progress, the "Loading" line under it cycles
// its dots, and a failed start-up attempt hides it for the generic error panel ("Something went
// wrong. Trying again…", the first and second failures) or the network error panel ("Please
// check your connection. Trying again…", from the third). Its only root carries the
// ActiveHandler that fades it out (LoadingFadeSeconds) when the bootstrap scene hides it.
//
// Every scene's first root but the loading screen's carries a SceneRoot (the loading screen is
// not the scene manager's).
class GameScenes final {
public:
    GameScenes() = delete;

    // A page the game page's navigation opens, with its button's text and the notification
    // badge key whose marker its button carries (empty: none).
    struct NavigationPage {
        std::string_view sceneId;
        std::string_view label;
        std::string_view badgeKey = {};
    };
    // In button order, right to left: the shop, the gear page and the hero page.
    static const std::vector<NavigationPage>& NavigationPages();

    static constexpr int GroundLayer = -10;
    static constexpr int ShadowLayer = -5;
    static constexpr int UnitLayer = 0;
    static constexpr int EffectLayer = 3;
    static constexpr int BarLayer = 6;
    static constexpr float CameraSize = 7.5f;
    static constexpr int FloatingTextsCanvasOrder = -10;
    static constexpr int PageCanvasOrder = 0;
    static constexpr int TopBarCanvasOrder = 20;
    static constexpr int StoreDialogCanvasOrder = 90;
    static constexpr int ScreenEffectsCanvasOrder = 40;
    static constexpr int TooltipCanvasOrder = 50;
    static constexpr int TooltipViewCount = 4;
    static constexpr Platform::Vector2 TooltipSize{260.0f, 48.0f};
    static constexpr float CelebrationFlashSeconds = 0.6f;
    static constexpr int LoadingCanvasOrder = 100;
    static constexpr float LoadingFadeSeconds = 0.35f;

    static void BuildGame(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildGamePage(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildTopBar(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildShopPage(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildHeroPage(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildGearPage(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    static void BuildGearChestPopUp(Platform::Engine::Scene scene,
                                    const GameSceneSettings& settings);
    static void BuildRewardsPopUp(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    // "s_IdlePopUp" (canvas order 10): over a dimmed screen, "Welcome back!", the coins earned
    // while away on a coin, the away time against the longest paid absence with its bar, and the
    // "Double it" (advertisement) and "Collect" buttons (IdlePopUpPresenter over the idle income
    // holder; the coins fly from the coin to the top bar's counter).
    static void BuildIdlePopUp(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    // With the energy's holders (GamePresentationAssets::energy): the energy pill under the top
    // bar's counters (EnergyTopBarPresenter; a tap opens the offer), and the energy offer pop-up
    // "s_EnergyOfferPopUp" (canvas order 10; EnergyOfferPopUp, a refill for 10 hard currency or
    // an advertisement, and "Not now"). ArgumentNullException "assets" without those holders.
    static void BuildTopBarEnergy(Platform::Engine::Node& topBar,
                                  const GameSceneSettings& settings);
    static void BuildEnergyOfferPopUp(Platform::Engine::Scene scene,
                                      const GameSceneSettings& settings);
    static void BuildNoAdsOfferPopUp(Platform::Engine::Scene scene,
                                     const GameSceneSettings& settings);
    // "s_SettingsPopUp" (canvas order 10): over a dimmed screen, "Settings" with a switch for
    // each of "Sound effects" and "Music" (AudioSFXToggle, AudioMusicToggle over the audio
    // holder: on is full volume, off silent) and "Vibration" (HapticsToggle over the haptics
    // holder), the "Privacy settings" button while the consent kit asks for one (its privacy
    // options form), and "Done" and a close cross, which close it. The game page's gear-wheel
    // button opens it (BuildSettingsButton).
    static void BuildSettingsPopUp(Platform::Engine::Scene scene,
                                   const GameSceneSettings& settings);
    static void BuildLuckyDrawPage(Platform::Engine::Scene scene,
                                   const GameSceneSettings& settings);
    // "s_LuckyWheelPopUp" (canvas order 10): over a dimmed screen, the wheel's title, the time
    // left in its event, the wheel (eight slots round a gold rim, each its first reward's icon
    // and amount, a star on the highlighted ones), the spin button (the free spins left or the
    // price of a spin), the spin-with-ad button (the ad spins left) and a close cross
    // (LuckyWheelPopUpPresenter over the lucky wheel holder; the rolled rewards go to the rewards
    // pop-up).
    static void BuildLuckyWheelPopUp(Platform::Engine::Scene scene,
                                     const GameSceneSettings& settings);
    // "s_CloudSaveOverwritePopUp" (canvas order 10): over a dimmed screen, "Welcome back!", the
    // notice that the progress was restored from the cloud with the restored play time (when the
    // settings can tell it) and the "OK" button that unloads it.
    static void BuildCloudSaveOverwritePopUp(Platform::Engine::Scene scene,
                                             const GameSceneSettings& settings);
    // The restored play time as the cloud overwrite pop-up shows it: "1 h 05 min", "12 min",
    // "45 s" (whole seconds, floored; negative ones as 0).
    static std::string PlayTimeText(double seconds);
    static void BuildBattlePassPage(Platform::Engine::Scene scene,
                                    const GameSceneSettings& settings);
    static void BuildScreenEffectsOverlay(Platform::Engine::Scene scene,
                                          const GameSceneSettings& settings);
    static void BuildTooltipOverlay(Platform::Engine::Scene scene,
                                    const GameSceneSettings& settings);
    // ArgumentNullException "runner" without a runner.
    static void BuildLoading(Platform::Engine::Scene scene, const GameSceneSettings& settings);
    // What the bootstrap scene shows until the loading screen is in (its loading objects): a
    // canvas just under the loading screen's, filled with the loading screen's night colour.
    static void BuildBootstrapBackdrop(Platform::Engine::Node& loadingObjects);

    // The presenter template of one unit type: a GameUnitWorldPresenter on its root with the
    // look's figure, shadow, ring, health bar and hit flash, drawn under a view that `snap` (if
    // any) keeps on whole pixels.
    static Platform::Engine::Template UnitTemplate(
        std::string typeId, const Game::Presentation::GameUnitLook& look,
        const GameSceneSettings& settings, Game::Presentation::BattlePixelSnap* snap = nullptr);

    // Registers the builders of "s_Game", "s_GamePage", "s_TopBar", "s_ShopPage", "s_HeroPage",
    // "s_GearPage", "s_GearChestPopUp", "s_RewardsPopUp", "s_IdlePopUp", "s_NoAdsOfferPopUp",
    // "s_SettingsPopUp", "s_LuckyDrawPage", "s_BattlePassPage", "s_LuckyWheelPopUp",
    // "s_CloudSaveOverwritePopUp", "s_ScreenEffectsOverlay", "s_TooltipOverlay" and,
    // with a runner, "s_Loading" that the engine has none for yet (with the energy's holders also
    // "s_EnergyOfferPopUp").
    // ArgumentNullException "assets" without holders.
    static void Register(Platform::Engine::Engine& engine, GameSceneSettings settings);
};

}  // namespace Qor::Falvenor::Presentation
