// The install steps of the project bootstrapper, in the order the run calls them.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/ActionQueue/IActionQueue.h"
#include "common/ActionQueue/SequentialActionQueue.h"
#include "common/AdMediation/MediationAdProvider.h"
#include "common/Ads/AdsWatchedCounter.h"
#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/NoAds/NoAdsAdProvider.h"
#include "common/Ads/NoAds/NoAdsAdProviderDecorator.h"
#include "common/Ads/RewardedAd.h"
#include "common/Ads/RewardedAdReactiveAsset.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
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
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/IPooledReactiveAssetReferenceComponentsManager.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"
#include "common/Saving/BinaryPathSerializer.h"
#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISerializerToPath.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SignalBus/ISignalBus.h"
#include "common/SignalBus/SignalBus.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "common/TimeProvider/TimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IFrameSource.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/services/IRandom.h"
#include "platform/services/SeededRandom.h"
#include "project/Bootstrapping/BootstrapEffects.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/AdPlacements/InstantIncomeTimedAdPlacement.h"
#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Constants/ProcessingPipelineIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/Inventory/StartingInventoryConfig.h"
#include "project/Simulation/BattleInstallSteps.h"

namespace Qor::Falvenor::Bootstrapping {

using BigPipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;

// The template is defined in this source file, so other source files cannot instantiate it from
// the header alone. The empty key wins even when keyed values exist. Two values bound under "a"
// and "b" only are ambiguous, and neither is picked.
template <class T>
std::shared_ptr<T> BootstrapProjectInternal::Configuration() const {
    if (HasValue<T>()) return Get<T>();
    const auto all = GetAll<T>();
    if (all.size() == 1) return all.front();
    // HasValue has already said no, so this lookup is made for its failure: the caller gets the
    // container's own error and not a null pointer.
    return Get<T>();
}

// Runs before the saved game is read, so nothing here may depend on saveData. Later steps look up
// what it binds: LoadSaveData the deserializer, InstallSessionProvider the time provider,
// InstallInventory the overlay text controller. A run without a data folder fails here at the
// latest, when the serializer is made.
void BootstrapProjectInternal::InstallIndependentObjects() {
    // The engine, for the framework objects that work on it (scenes, sessions, input), and its
    // frames and clock, for everything else.
    const auto running = Bind<Platform::Engine::EngineHandle>(GameEngine());
    Bind<Platform::Engine::IFrameSource>(running);
    Bind<ActionQueues::IActionQueue>(std::make_shared<ActionQueues::SequentialActionQueue>());
    Bind<ReactiveAssets::IPooledReactiveAssetReferenceComponentsManager>(
        std::make_shared<ReactiveAssets::PooledReactiveAssetReferenceComponentsManager>());
    Bind<Signals::ISignalBus>(std::make_shared<Signals::SignalBus>());
    Bind<OverlayText::IOverlayTextController>(
        std::make_shared<OverlayText::OverlayTextController>());
    Bind<TimeProviders::ITimeProvider>(std::make_shared<TimeProviders::TimeProvider>(0.0f, clock));
    const auto serializer =
        std::make_shared<Qor::Saving::BinaryPathSerializer>(DataFolder().FileAccess());
    Bind<Qor::Saving::IDeserializerFromPath>(serializer);
    Bind<Qor::Saving::ISerializerToPath>(serializer);
    // The battle's own services, which the unit, action and gear factories look up: the random
    // source of this attempt and the 2D world of the units' colliders.
    Bind<Platform::Services::IRandom>(
        std::make_shared<Platform::Services::SeededRandom>(randomSeed));
    // Each attempt gets a new world, so colliders left over from a failed attempt take no part in
    // the next one.
    Bind<Platform::Physics2D::PhysicsWorld2D>(
        std::make_shared<Platform::Physics2D::PhysicsWorld2D>());
    Simulation::BattleInstallSteps::InstallUnitAndActionConfigs(Container());
    // Tooltips, haptics, the audio player pool and controller, the sound and screen effects.
    BootstrapEffects::InstallEffects(Container(), effects, DataFolder());
}

// Builds one shared pipeline and two for each income source. An amount passes through its source's
// own processors first and the global ones last: if a source doubles 100 and the global pipeline
// adds half, it becomes 200 and then 300. The frequency pipelines get no such link, so a global
// change alters how much a source earns and not how often.
void BootstrapProjectInternal::InstallProcessingPipelines() {
    // Made before the loop because each source's last processor captures it. InstallAds hands this
    // same object to the income buff, so what the buff changes on it reaches the sources.
    const auto global =
        Bind<BigPipeline>(std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
                          ProcessingPipelineIds::GlobalIncome);
    // The handles of every source's global-income processor, in one object bound once, so that
    // the teardown removes them all and a second source does not bind a second IDisposable under
    // the same key.
    auto handles = std::make_shared<Platform::Rx::CompositeDisposable>();
    for (const std::string_view sourceId : IncomeGeneratorIds::All) {
        const auto income = Bind<BigPipeline>(
            std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
            ProcessingPipelineIds::GetIncomeFromIncomeSourceId(sourceId));
        // Last of the source's processors: whatever the global income pipeline does.
        handles->Add(income->AddProcessor([global](BigDouble& value) { global->Process(value); },
                                          global->OnUpdated(),
                                          std::numeric_limits<std::int32_t>::max()));
        Bind<BigPipeline>(std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>(),
                          ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(sourceId));
    }
    Bind<Platform::Rx::IDisposable>(handles);
}

// Needs the saved game from LoadSaveData, and the scenes bootstrapper must have finished, since
// the pop-up's scene loader is looked up here. InstallAds and InstallNotificationBadges in turn
// need the inventory bound here.
void BootstrapProjectInternal::InstallInventory() {
    const auto presentation = Bind<Items::IInventoryItemPresentationProvider>(
        std::make_shared<Items::InventoryItemPresentationProvider>(
            GetAll<Items::InventoryItemPresentationConfig>()));
    const auto& saved = saveData->InventorySaveData->ItemAmountsPerUniqueId;
    std::vector<Items::IReadOnlyInventory::ItemPointer> items;
    // A new item that must keep its amount across launches needs an entry in this list. An id
    // without a saved amount still gets an item, at zero, so the inventory starts with the same
    // three ids either way.
    for (const std::string_view id : {ItemIds::Currencies::SoftCurrency,
                                      ItemIds::Currencies::HardCurrency, ItemIds::GearChestKeys}) {
        const BigDouble* amount = saved.Find(std::string(id));
        items.push_back(std::make_shared<const Items::InventoryItem>(
            std::string(id), amount != nullptr ? *amount : BigDouble::Zero));
    }
    // Only the decorator is bound, not the plain inventory inside it, so whoever looks up
    // IInventory goes through the insufficient-amount handling.
    const auto inventory = Bind<Items::IInventory>(
        std::make_shared<Items::InventoryItemCollectionInsufficientAmountDecorator>(
            std::make_shared<Items::Inventory>(std::move(items)),
            Get<OverlayText::IOverlayTextController>(), presentation, InsufficientAmountFormat));
    Bind<Items::IRewardsPopUpController>(std::make_shared<Items::RewardsPopUpController>(
        Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::RewardsPopUp))));
    Bind<Inventory::InventorySaveDataController>(
        std::make_shared<Inventory::InventorySaveDataController>(saveData->InventorySaveData,
                                                                 inventory));
    // The grant comes on top of the amounts restored above. A retry loads the saved game again and
    // builds a new inventory, so the items granted by a failed attempt are not carried along. The
    // configuration is looked up only in this case, so a missing one fails a first launch and goes
    // unnoticed later.
    if (saveData->MetaSaveData->SessionCount == 0)
        inventory->Add(
            Configuration<Grubbletin::Inventory::StartingInventoryConfig>()->StartingInventory);
    BootstrapEffects::InstallFlyingIcons(Container());
}

void BootstrapProjectInternal::InstallAdMediationKit() {
    // Stored in the setting itself, so a retry finds it there and binds the same network again.
    // InstallAds looks up the kit bound here.
    if (!adMediation) adMediation = std::make_shared<Platform::Kits::Ads::LocalAdNetwork>();
    Bind<Platform::Kits::Ads::AdMediationKit>(adMediation);
}

// Builds from the bottom up: the provider, the single ads that show through it, then the
// placements and the counter over those ads. Earlier steps must have bound the mediation kit, the
// crash reporter, the inventory, the rewards pop-up and the global income pipeline.
void BootstrapProjectInternal::InstallAds() {
    const auto frames = Get<Platform::Engine::IFrameSource>();
    const auto mediation = Bind<AdMediationAdapters::MediationAdProvider>(
        std::make_shared<AdMediationAdapters::MediationAdProvider>(
            Get<Platform::Kits::Ads::AdMediationKit>(),
            Get<Platform::Kits::CrashReporting::ICrashReporter>(),
            GameEngine()->Get().Loop().Dispatcher(), frames));
    const auto noAds = Bind<Ads::NoAdsAdProvider>(std::make_shared<Ads::NoAdsAdProvider>());
    // The decorator gets a property in either case. The fallback stays false, as this method keeps
    // no writable handle to it, and it is not stored: InstallMetaSaveData passes the member, which
    // can still be null.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> adFree = isAdFree;
    if (!adFree) adFree = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    const auto provider = Bind<Ads::IRewardedAdProvider>(
        std::make_shared<Ads::NoAdsAdProviderDecorator>(mediation, noAds, adFree));
    // The lambda holds the local provider by reference, so it may only be called before this
    // method returns. The lookups by ad id below depend on the ads bound here, so a missing asset
    // for one of those ids fails the attempt.
    BindAllReactiveAssets<Ads::RewardedAdReactiveAsset, Ads::IRewardedAd>(
        [&provider](const std::shared_ptr<Ads::RewardedAdReactiveAsset>& asset) {
            return std::make_shared<Ads::RewardedAd>(asset->AdId(), asset->Name(), nullptr, nullptr,
                                                     provider);
        });
    // Bound before the manager is made, because the manager is given the timed placements gathered
    // at that moment. One bound afterwards would not be in its list.
    Bind<TimedAdPlacements::ITimedAdPlacement>(
        std::make_shared<AdPlacements::InstantIncomeTimedAdPlacement>(
            Get<Ads::IRewardedAd>(std::string(AdIds::InstantIncome)), Get<Items::IInventory>(),
            Get<Items::IRewardsPopUpController>()),
        std::string(AdIds::InstantIncome));
    // The countdown of the timed offers stops while an advertisement plays.
    const auto watching = provider->IsWatchingAd();
    // Inverts the provider's flag: watching true gives false, watching false gives true. The
    // current value is passed in as well, so the property is right from the start even if the
    // source does not repeat its value on subscription.
    const auto notWatching = std::make_shared<Platform::Rx::ReadOnlyReactiveProperty<bool>>(
        Platform::Rx::Select(Platform::Rx::Observable<bool>(watching),
                             [](const bool value) { return !value; }),
        !watching->Value());
    Bind<TimedAdPlacements::ITimedAdPlacementManager>(
        std::make_shared<TimedAdPlacements::TimedAdPlacementManager>(
            *Configuration<TimedAdPlacements::TimedAdPlacementManagerConfig>(),
            GetAll<TimedAdPlacements::ITimedAdPlacement>(),
            std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true), notWatching,
            std::make_shared<Platform::Services::SeededRandom>(randomSeed), frames));
    Bind<AdPlacements::IIncomeBuffAdPlacement>(
        std::make_shared<AdPlacements::IncomeBuffAdPlacement>(
            Get<Ads::IRewardedAd>(std::string(AdIds::IncomeBuff)),
            Configuration<AdPlacements::IncomeBuffAdPlacementConfig>(),
            Get<BigPipeline>(ProcessingPipelineIds::GlobalIncome), frames));
    // Comes last because it takes the ads bound so far. It starts from the saved total, so the
    // count InstallMetaSaveData passes on includes earlier launches.
    Bind<Ads::AdsWatchedCounter>(std::make_shared<Ads::AdsWatchedCounter>(
        saveData->MetaSaveData->TotalAdsWatchedCount, GetAll<Ads::IRewardedAd>()));
}

// Hands over holders and not their contents: no hero has been chosen yet and the camera holder may
// still be empty, so code that uses them has to cope with an empty holder.
void BootstrapProjectInternal::InstallGame() {
    Simulation::BattleInstallSteps::InstallGame(Container(), SelectedHero(), BattleCamera());
}

void BootstrapProjectInternal::InstallHeroes() {
    Simulation::BattleInstallSteps::InstallHeroes(Container(), SelectedHero());
}

void BootstrapProjectInternal::InstallGear() {
    Simulation::BattleInstallSteps::InstallGear(Container(), SelectedHero());
}

// Looked up at each call and not stored, because every attempt has its own container.
std::shared_ptr<Heroes::HeroControllerReactiveAsset> BootstrapProjectInternal::SelectedHero()
    const {
    return GetReactiveAsset<Heroes::HeroControllerReactiveAsset>();
}

// Kept in the member once loaded, so a retry passes on the same holder and a camera published into
// it is not lost.
std::shared_ptr<Cameras::CameraReactiveAsset> BootstrapProjectInternal::BattleCamera() {
    if (!gameCamera)
        gameCamera = ReactiveAssets::LoadAsset<Cameras::CameraReactiveAsset>("GameCamera");
    return gameCamera;
}

}  // namespace Qor::Falvenor::Bootstrapping
