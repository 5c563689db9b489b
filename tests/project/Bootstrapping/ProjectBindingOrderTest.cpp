/*
 * Starts the project and compares the complete contents of its container with a written list, so
 * that a binding added, lost or moved shows up as a failure. BindingsOf turns the container into a
 * list of types with their keys, and Once, Keyed and AnyKeys build the expected entries in the
 * same form. Two smaller tests check which save-data controllers the container returns and that no
 * step of the start-up is still a stub. The order matters because an object that collects others
 * from the container sees only those bound before it.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its header names the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/AcceptTermsOfService/ConsentController.h"
#include "common/ActionQueue/IActionQueue.h"
#include "common/AdMediation/MediationAdProvider.h"
#include "common/Ads/AdsWatchedCounter.h"
#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/NoAds/NoAdsAdProvider.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "common/Analytics/DataCollectionConsent.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/Audio/IAudioController.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Haptics/IHapticsEnabledController.h"
#include "common/InAppPurchases/ConsumableProductCatalogue.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/NotificationBadges/INotificationBadgeController.h"
#include "common/NotificationBadges/Saving/NotificationBadgeSaveDataController.h"
#include "common/OverlayText/IOverlayTextController.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/IPooledReactiveAssetReferenceComponentsManager.h"
#include "common/SDKs/Attribution/BootstrapAttribution.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISerializerToPath.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/IShopController.h"
#include "common/SignalBus/ISignalBus.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/TickProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "common/Tooltips/ITooltipController.h"
#include "platform/core/Log.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IFrameSource.h"
#include "platform/kits/Ads/AdMediationKit.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/Store.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/IDisposable.h"
#include "platform/services/IRandom.h"
#include "platform/services/Preferences.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/Game/GameUnitActionFactory.h"
#include "project/Domain/Game/GameUnitControllerFactory.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameLevelSelectionController.h"
#include "project/Domain/Game/IGameOverController.h"
#include "project/Domain/Game/IGameProjectileService.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Game/IGameTapDamageController.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Domain/Game/IGameUnitSpawner.h"
#include "project/Domain/Gear/GearControllerFactory.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/NotificationBadges/ProjectNotificationBadgeController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Domain/Saving/MetaSaveDataController.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopSaveDataController.h"
#include "project/Domain/Shop/StorePurchaseConfirmer.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::TypeName;
using Saving::Testing::SaveFolder;
using Testing::Launch;

// One entry of a container's bindings: a type and the keys bound under it, in order.
struct Binding {
    // Full type name as text, which makes entries easy to compare and gives readable failure
    // messages.
    std::string type;
    std::vector<std::string> keys;
    // For expectations only: the keys are not compared.
    bool anyKeys = false;
};

// The types must be equal in every case; a wildcard on either side only switches off the key
// comparison. This makes the relation non-transitive: an AnyKeys entry equals the same type with
// key a and with key b, though those two differ from each other. Do not use it for sorting or
// removing duplicates.
bool operator==(const Binding& a, const Binding& b) {
    return a.type == b.type && (a.anyKeys || b.anyKeys || a.keys == b.keys);
}

// Used by gtest when the lists differ. A keyed entry prints as its type and keys, such as "T [a,
// b]", and a wildcard as "T [...]".
std::ostream& operator<<(std::ostream& out, const Binding& binding) {
    out << binding.type;
    if (binding.anyKeys) return out << " [...]";
    // This is the key list that Once builds, so a plain single binding is printed as its type
    // alone and the long list stays readable.
    if (binding.keys == std::vector<std::string>{""}) return out;
    out << " [";
    for (std::size_t i = 0; i < binding.keys.size(); ++i)
        out << (i > 0 ? ", " : "") << binding.keys[i];
    return out << "]";
}

// The container's bindings: every type in the order it received its first binding, with its keys
// in binding order.
std::vector<Binding> BindingsOf(const Qor::Bootstrapping::BootstrappingContainer& container) {
    std::vector<Type> types;
    container.VisitEveryBinding([&types](const AnyValue& value) {
        // Drops a type only when it repeats the one just before it, so it relies on the container
        // visiting all bindings of a type together: A, A, B gives A, B. If a type came back later,
        // as in A, B, A, it would be listed twice, each time with all its keys.
        if (types.empty() || types.back() != value.MadeAs()) types.push_back(value.MadeAs());
    });
    std::vector<Binding> bindings;
    for (const Type type : types) {
        Binding binding{type.FullName(), {}};
        // Second pass, now for one type, because the first visitor receives only the value and not
        // its key.
        container.VisitBindings(type, [&binding](const Key& key, const AnyValue&) {
            binding.keys.push_back(key.ToString());
        });
        // The visitor above holds a reference to this entry, so the keys must all be collected
        // before the entry is moved away.
        bindings.push_back(std::move(binding));
    }
    return bindings;
}

// Expects exactly one binding of the type, made without a named key. A second binding of the same
// type under another key would lengthen the actual key list and fail the comparison.
template <class T>
Binding Once() {
    return {TypeName<T>(), {""}};
}
// Expects these keys and no others, in the order in which they were bound; the same keys in
// another order do not match.
template <class T>
Binding Keyed(std::vector<std::string> keys) {
    return {TypeName<T>(), std::move(keys)};
}
// For types whose keys are not worth pinning down, here the scenes and their loaders. The type
// must still be present and stand at the right place in the list.
template <class T>
Binding AnyKeys() {
    return {TypeName<T>(), {}, true};
}

// Collects one string per entry, in list order. The caller passes the accessor because some
// configurations call the field Id and others TypeId. Entries are pointers and are dereferenced
// unchecked, so the list must not contain null.
template <class List, class F>
std::vector<std::string> IdsOf(const List& list, F id) {
    std::vector<std::string> ids;
    for (const auto& entry : list) ids.push_back(id(*entry));
    return ids;
}

class ProjectBindings : public ::testing::Test, protected SaveFolder {
protected:
    // Runs after each test, even one stopped by a fatal assertion, and restores the culture that
    // the whole process shares.
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }
    // Being a member, it is already capturing when a test creates its launch, so the messages of
    // the whole start-up are recorded.
    Platform::LogCapture log;
};

// Guards the order of the whole start-up. Moving an install step is likely to fail here even when
// the game still starts, and the list then has to be changed on purpose.
TEST_F(ProjectBindings, TheStartUpBindsItsObjectsInItsFixedOrder) {
    // Kept in a variable because the launch's assets and the expected keys are both taken from it.
    // A unit or hero added to the test configuration therefore needs no change to the list below.
    const auto configuration = Testing::GameConfiguration();
    Launch launch(dataFolder, Testing::GameAssets(configuration));
    launch.Start();
    // Stops here when the start-up failed; comparing a partly filled container would bury the
    // cause under a long list of differences.
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());

    // The ids are taken in configuration order, which is also the order in which the start-up is
    // expected to bind them.
    const auto units = IdsOf(*configuration.units->Value(), [](const auto& c) { return c.TypeId; });
    const auto actions = IdsOf(*configuration.actions->Value(), [](const auto& c) { return c.Id; });
    const auto heroes = IdsOf(*configuration.heroes->Value(), [](const auto& c) { return c.Id; });
    const auto gear = IdsOf(*configuration.gear->Value(), [](const auto& c) { return c.TypeId; });
    using Pipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;
    // A type stands where its first binding was made, and later keys join that entry instead of
    // adding a new one. A new key for a type already listed therefore goes into its Keyed list,
    // while a new type gets its own entry at the point where it is first bound. This also limits
    // what the test can see: the four hero types share the same keys, and the list looks the same
    // whether they were bound type by type or hero by hero.
    const std::vector<Binding> expected{
        // The configuration assets, bound when the container is made, and its composite tickable.
        Once<Game::GameUnitStatsConfig>(), Once<Game::GameUnitEnemyAIConfig>(),
        Once<Game::GameTapDamageConfig>(), Once<Game::GameUnitLootConfig>(),
        Once<Game::GameUnitActionConfigList>(), Once<Game::GameUnitConfigList>(),
        Once<Heroes::HeroConfigList>(), Once<Gear::GearConfigList>(),
        Once<Game::GameLevelConfigList>(), Once<Grubbletin::Inventory::StartingInventoryConfig>(),
        // The game's advertisement settings (its placements' holders are filled later).
        Once<TimedAdPlacements::TimedAdPlacementManagerConfig>(),
        Once<AdPlacements::IncomeBuffAdPlacementConfig>(), Once<Ticks::CompositeTickable>(),
        // The independent objects, first the engine and its frame source.
        Once<Platform::Engine::EngineHandle>(), Once<Platform::Engine::IFrameSource>(),
        Once<ActionQueues::IActionQueue>(),
        Once<ReactiveAssets::IPooledReactiveAssetReferenceComponentsManager>(),
        Once<Signals::ISignalBus>(), Once<OverlayText::IOverlayTextController>(),
        Once<TimeProviders::ITimeProvider>(), Once<Qor::Saving::IDeserializerFromPath>(),
        Once<Qor::Saving::ISerializerToPath>(), Once<Platform::Services::IRandom>(),
        Once<Platform::Physics2D::PhysicsWorld2D>(), Keyed<Game::GameUnitConfig>(units),
        Keyed<Game::GameUnitActionConfig>(actions),
        // The effects (no sound or screen effect assets are registered here).
        Once<Platform::Services::Preferences>(), Once<Tooltips::ITooltipController>(),
        Once<Haptics::IHapticsEnabledController>(), Once<Audio::AudioPlayerFactory>(),
        Once<Audio::IAudioController>(),
        // The income pipelines and the handle of the global income's processor.
        Keyed<Pipeline>({"GlobalIncome", "Income-LemonadeStand", "IncomeFrequency-LemonadeStand"}),
        Once<Platform::Rx::IDisposable>(),
        // The saved game, the user id, the sessions.
        Once<Saving::GameSaveData>(), Keyed<std::string>({"SDKUserId"}),
        Once<SessionManagement::ISessionProvider>(),
        // The scenes.
        Once<SceneManagement::PopUpSceneController>(),
        Once<SceneManagement::IPageSceneController>(), AnyKeys<SceneManagement::IScene>(),
        AnyKeys<SceneManagement::ISceneLoader>(), Once<SceneManagement::QorSceneManager>(),
        // The inventory.
        Once<Items::IInventoryItemPresentationProvider>(), Once<Items::IInventory>(),
        Once<Items::IRewardsPopUpController>(), Once<Inventory::InventorySaveDataController>(),
        Once<FlyingIcons::IFlyingIconsController>(),
        // The consent kit, then the terms of service.
        Once<Platform::Kits::Consent::IConsentInformation>(),
        Once<Platform::Kits::Consent::IDataCollectionConsent>(),
        Once<AcceptTermsOfService::ConsentController>(),
        Once<AcceptTermsOfService::AcceptTermsOfServiceController>(),
        // The store, then the in-app purchases (no products without a shop configuration).
        Once<Platform::Kits::CrashReporting::ICrashReporter>(),
        Once<Platform::Kits::Store::IStore>(), Once<InAppPurchases::ConsumableProductCatalogue>(),
        Once<InAppPurchases::InAppPurchaseManager>(),
        // The advertisement kit, then the shop.
        Once<Platform::Kits::Ads::AdMediationKit>(), Once<Qor::Shop::IShopController>(),
        Once<Shop::ShopSaveDataController>(), Once<Shop::IOfferHighlightController>(),
        // The advertisements.
        Once<AdMediationAdapters::MediationAdProvider>(), Once<Ads::NoAdsAdProvider>(),
        Once<Ads::IRewardedAdProvider>(),
        Keyed<Ads::IRewardedAd>(
            {"InstantIncome", "IncomeBuff", "DoubleIdleIncome", "RandomShopReroll"}),
        Keyed<TimedAdPlacements::ITimedAdPlacement>({"InstantIncome"}),
        Once<TimedAdPlacements::ITimedAdPlacementManager>(),
        Once<AdPlacements::IIncomeBuffAdPlacement>(), Once<Ads::AdsWatchedCounter>(),
        // The analytics over the data-collection consent, then the attribution.
        Keyed<Analytics::DataCollectionAllowed>({"DataCollectionAllowed"}),
        Once<Platform::Kits::IAnalyticsService>(), Once<SDKs::Attribution::AttributionController>(),
        Once<SDKs::Attribution::AttributionIAPAnalyticsListener>(),
        Once<SDKs::Attribution::AttributionAdsAnalyticsListener>(),
        // The game, the heroes, the gear.
        Once<Game::IGameDamageService>(), Once<Game::GameUnitActionFactory>(),
        Once<Game::GameUnitControllerFactory>(), Once<Game::IGameOverController>(),
        Once<Game::IGameStageController>(), Once<Game::IGameUnitSpawner>(),
        Once<Game::IGameController>(), Once<Game::IGameLevelSelectionController>(),
        Once<Game::IGameTapDamageController>(), Once<Game::IGameProjectileService>(),
        Once<Game::IGameUnitLootController>(), Keyed<Heroes::HeroConfig>(heroes),
        Keyed<Heroes::IHeroLevelController>(heroes),
        Keyed<Heroes::IHeroGearEquipmentController>(heroes), Keyed<Heroes::IHeroController>(heroes),
        Once<Heroes::IHeroSelectionController>(), Keyed<Gear::GearConfig>(gear),
        Once<Gear::GearControllerFactory>(), Once<Gear::IGearChestPopUpController>(),
        Once<Gear::IGearChestController>(),
        // The notification badges.
        Once<NotificationBadges::INotificationBadgeController>(),
        Once<NotificationBadges::NotificationBadgeSaveDataController>(),
        Once<Presentation::ProjectNotificationBadgeController>(),
        // The meta record, then the save controller over every save-data controller bound so far.
        Once<Saving::MetaSaveDataController>(), Once<Saving::GameSaveDataController>(),
        // The confirmation of store transactions, once their rewards are saved.
        Once<Shop::StorePurchaseConfirmer>(),
        // The runner's tick provider, after the start-up tree completed.
        Once<Ticks::TickProvider>()};
    // Vector comparison checks the length first and then each position, so an unexpected extra
    // binding fails just as a missing one does. The actual list is on the left, which matters when
    // reading the failure message.
    EXPECT_EQ(BindingsOf(launch.Container()), expected);
}

// The controllers are bound under their own types, yet asking for the interface finds them all, in
// binding order. Exactly four are expected: the idle-income and level-upgrade controllers come
// only with the extra install steps, which this launch does not set.
TEST_F(ProjectBindings,
       TheSaveControllerFollowsTheInventorysTheShopsTheBadgesAndTheMetaRecordsControllers) {
    Launch launch(dataFolder);
    launch.Start();
    const auto controllers = launch.Container().GetAllOfType<Qor::Saving::ISaveDataController>();
    std::vector<std::string> names;
    // Takes the name from the object itself and not from the pointer's interface type, which would
    // give the same name four times.
    for (const auto& controller : controllers) names.push_back(Platform::TypeNameOf(*controller));
    EXPECT_EQ(names, (std::vector<std::string>{
                         TypeName<Inventory::InventorySaveDataController>(),
                         TypeName<Shop::ShopSaveDataController>(),
                         TypeName<NotificationBadges::NotificationBadgeSaveDataController>(),
                         TypeName<Saving::MetaSaveDataController>()}));
}

// Looks for the message that a stub step logs, whichever step it is, so a new stub is caught
// without being named here.
TEST_F(ProjectBindings, EveryStepOfTheStartUpIsReal) {
    Launch launch(dataFolder);
    launch.Start();
    // Needed for the loop below to mean anything: a start-up that stopped early would never reach
    // its later steps, and their missing messages would look like success.
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    // Each offending line is printed with its failure, so one run names all the steps that are
    // still stubs.
    for (const std::string& line : log.Messages(Platform::LogLevel::Information))
        EXPECT_EQ(line.find("Start-up step not there yet"), std::string::npos) << line;
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
