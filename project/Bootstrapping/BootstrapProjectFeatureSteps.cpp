// The install steps of the features the game's start-up leaves out: energy and the live-ops
// events (lucky wheels, battle passes, random shops, lucky draws).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/BattlePassController.h"
#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestConfig.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/BattlePass/BattlePassQuests.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/BattlePass/IBattlePassQuestResetHandler.h"
#include "common/BattlePass/Saving/BattlePassSaveDataController.h"
#include "common/Energy/EnergyConfig.h"
#include "common/Energy/EnergySystem.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Energy/Saving/EnergySaveData.h"
#include "common/Energy/Saving/EnergySaveDataController.h"
#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalConfig.h"
#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveDataController.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelController.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveDataController.h"
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveDataController.h"
#include "common/Quests/FulfillableCondition.h"
#include "common/RandomShop/IRandomShopController.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "common/RandomShop/RandomShopController.h"
#include "common/RandomShop/RandomShopControllerReactiveAsset.h"
#include "common/RandomShop/Saving/RandomShopSaveDataController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/SeededRandom.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/LiveOpsEvents/LiveOpsEventControllerFactory.h"

namespace Qor::Falvenor::Bootstrapping {

namespace LiveOps = Qor::LiveOpsEvents;
namespace Wheel = Qor::LiveOpsEvents::LuckyWheel;

namespace {

// The saved value of `id`, or `fallback` when the map has no entry for it.
template <class Map, class Value>
Value SavedOr(const Map& map, const std::string& id, Value fallback) {
    // Find returns a pointer into the map, null when there is no entry. The value is copied out,
    // so the result does not depend on the map afterwards. A wheel with no entry in
    // AdSpinCountById, for example, starts with 0 ad spins.
    const auto* entry = map.Find(id);
    return entry != nullptr ? *entry : fallback;
}

// The saved record of `id`, or a new empty one when the map has none (or holds an absent one).
template <class Record, class Map>
std::shared_ptr<Record> SavedRecordOr(const Map& map, const std::string& id) {
    // An existing record is shared with the map, not copied. A new one is not entered into the map
    // here, so it exists only for the caller.
    const auto* entry = map.Find(id);
    return entry != nullptr && *entry ? *entry : std::make_shared<Record>();
}

// Empties the property through which a battle pass's quests reach their pass when the container
// disposes what it bound: the pass holds its quests, so a property that went on holding the pass
// would keep the pass, its quests and the game's events they count alive for ever.
class QuestPassRelease final : public virtual Object, public Platform::Rx::IDisposable {
public:
    using Property =
        Platform::Rx::ReactiveProperty<std::shared_ptr<BattlePass::IBattlePassController>>;
    // Shares the property with the quests, so emptying it here is seen by them as well.
    explicit QuestPassRelease(std::shared_ptr<Property> property) : property(std::move(property)) {}
    void Dispose() override {
        // Setting null drops the property's hold on the pass. Letting go of the pointer next makes
        // a second Dispose do nothing.
        if (property) property->Set(nullptr);
        property = nullptr;
    }

private:
    std::shared_ptr<Property> property;
};

}  // namespace

// Builds the energy system from the saved values and then pairs it with the controller that saves
// them. The record must not be null, since its fields are read at once.
void BootstrapProjectInternal::InstallEnergy(
    std::shared_ptr<Qor::Energy::EnergySaveData> energySaveData) {
    // The rules under the empty key, else the only ones bound.
    const auto rules = GetAll<Qor::Energy::EnergyConfig>();
    // Get under the empty key is also used when there are no rules or several under other ids, so
    // the lookup fails there instead of an arbitrary choice being made. With one set of rules
    // bound under some id, rules.front() is that set; with two such sets and none under the empty
    // key, Get is called.
    const auto config = HasValue<Qor::Energy::EnergyConfig>() || rules.size() != 1
                            ? Get<Qor::Energy::EnergyConfig>()
                            : rules.front();
    const auto system =
        Bind<Qor::Energy::IEnergySystem>(std::make_shared<Qor::Energy::EnergySystem>(
            *config, Get<TimeProviders::ITimeProvider>(), energySaveData->Energy,
            energySaveData->LastEnergyRefillTime, energySaveData->InfiniteEnergyEndTime));
    // The record is moved only here, after the system has been built from its fields.
    Bind<Qor::Energy::EnergySaveDataController>(
        std::make_shared<Qor::Energy::EnergySaveDataController>(std::move(energySaveData), system));
}

// Installs the live-ops features in dependency order: event configs first, then the features that
// look up their config by id, and last the objects that collect all schedules. A schedule bound
// after this method has gathered them would be neither in the collection nor in the save
// controller.
void BootstrapProjectInternal::InstallLiveOps() {
    // The list is split into one binding per event, keyed by its id, because BindLocalSchedule
    // fetches a single config by id. Without a list, the configs must have been bound one by one.
    if (HasValue<LiveOps::LiveOpsEventLocalConfigList>())
        for (const LiveOps::LiveOpsEventLocalConfig& config :
             *Get<LiveOps::LiveOpsEventLocalConfigList>())
            Bind<LiveOps::LiveOpsEventLocalConfig>(
                std::make_shared<LiveOps::LiveOpsEventLocalConfig>(config), config.Id);

    // Each of these steps binds its controllers and, through BindLocalSchedule, a schedule for
    // each of them, so all four must come before the schedules are gathered below.
    InstallLuckyWheel();
    InstallBattlePasses();
    InstallRandomShops();
    InstallLuckyDraw();

    const auto factory = Bind<LiveOps::ILiveOpsEventControllerFactory>(
        std::make_shared<LiveOpsEvents::LiveOpsEventControllerFactory>());
    // The schedules were bound as ILiveOpsEventActiveController; the search here goes by their
    // concrete type. The same list serves the collection and the save controller, so both cover
    // the same events.
    const auto schedules = GetAllOfType<LiveOps::LiveOpsEventLocalActiveController>();
    Bind<LiveOps::ILiveOpsEventCollectionController>(
        std::make_shared<LiveOps::LiveOpsEventCollectionController>(
            schedules, Get<LiveOps::GetActiveLiveOpsEventsRequestHandler>(), factory,
            Get<Platform::Engine::IFrameSource>()));
    Bind<LiveOps::LiveOpsEventsSaveDataController>(
        std::make_shared<LiveOps::LiveOpsEventsSaveDataController>(saveData->LiveOpsEventsSaveData,
                                                                   schedules));
    // Bound after InstallLuckyWheel has run, so that GetAll finds the wheels made there.
    Bind<Wheel::LuckyWheelSaveDataController>(std::make_shared<Wheel::LuckyWheelSaveDataController>(
        saveData->LuckyWheelSaveData, GetAll<Wheel::ILuckyWheelController>()));
}

// Binds the schedule that decides when a feature's event is active. The feature's id must equal
// the id of a bound LiveOpsEventLocalConfig: a wheel "w1" needs an event config "w1", otherwise
// the Get below fails.
void BootstrapProjectInternal::BindLocalSchedule(
    const std::string& id, std::shared_ptr<LiveOps::ILiveOpsEventController> feature) {
    // How often the event has restarted is taken from the saved game; an event with no entry
    // begins at index 0.
    const auto& restarts = saveData->LiveOpsEventsSaveData->CurrentRestartCycleIndexByEventId;
    Bind<LiveOps::ILiveOpsEventActiveController>(
        std::make_shared<LiveOps::LiveOpsEventLocalActiveController>(
            *Get<LiveOps::LiveOpsEventLocalConfig>(id), std::move(feature),
            Get<TimeProviders::ITimeProvider>(),
            std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(),
            SavedOr(restarts, id, std::int32_t{0})),
        id);
}

std::shared_ptr<Platform::Services::IRandom> BootstrapProjectInternal::LiveOpsRandom() {
    // Made on first use and then shared by wheels, shops and draws, which therefore take their
    // numbers from one sequence: a number used by one shifts what the others get next. The seed is
    // read only at this moment, so a later change to randomSeed has no effect on it.
    if (!liveOpsRandom)
        liveOpsRandom = std::make_shared<Platform::Services::SeededRandom>(randomSeed);
    return liveOpsRandom;
}

void BootstrapProjectInternal::InstallLuckyWheel() {
    // As with the event configs, a list is split into single bindings by id. The loop below then
    // handles these and any wheel configs bound separately in the same way.
    if (HasValue<Wheel::LuckyWheelConfigList>())
        for (const auto& config : *Get<Wheel::LuckyWheelConfigList>())
            Bind<Wheel::LuckyWheelConfig>(config, config->Id);
    const auto& saved = *saveData->LuckyWheelSaveData;
    // Fetched before the loop, so the pop-up's scene loader must be bound even when no wheel is
    // configured.
    const auto loader =
        Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::LuckyWheelPopUp));
    // One asset is shared by all wheels, not one per wheel.
    const auto active = GetReactiveAsset<Wheel::LuckyWheelControllerReactiveAsset>();
    for (const auto& config : GetAll<Wheel::LuckyWheelConfig>()) {
        // The spin counts are looked up by the wheel's id and are 0 for a wheel that has not been
        // saved yet.
        auto wheel = std::make_shared<Wheel::LuckyWheelController>(
            config, loader, active, Get<Items::IInventory>(), Get<TimeProviders::ITimeProvider>(),
            Get<Items::IRewardsPopUpController>(),
            SavedOr(saved.AdSpinCountById, config->Id, std::int32_t{0}),
            SavedOr(saved.FreeSpinCountById, config->Id, std::int32_t{0}), LiveOpsRandom());
        // The same wheel object is bound as a controller and handed to its schedule under the same
        // id, so the schedule acts on the wheel that others fetch.
        Bind<Wheel::ILuckyWheelController>(wheel, config->Id);
        BindLocalSchedule(config->Id, wheel);
    }
}

// Builds each battle pass with its quests, schedule and reset handler, all sharing one saved
// record, and then one save controller for all passes. Pass and quests refer to each other, so the
// quests are made first around an empty property that is filled once the pass exists.
void BootstrapProjectInternal::InstallBattlePasses() {
    const auto conditions = Get<Qor::Quests::IFulfillableConditionFactory>();
    // Copied one by one because the vector holds pointers to const configs, a different type from
    // what GetAll gives.
    std::vector<std::shared_ptr<const BattlePass::BattlePassQuestConfig>> questConfigs;
    for (const auto& quest : GetAll<BattlePass::BattlePassQuestConfig>())
        questConfigs.push_back(quest);
    const auto frames = Get<Platform::Engine::IFrameSource>();
    // This aliasing constructor points at the Update tick source but shares ownership of the frame
    // source, so holding the ticks keeps the frame source alive. An owning pointer to the ticks
    // alone would try to delete an object that belongs to the frame source.
    const std::shared_ptr<Platform::Rx::IFrameTickSource> ticks(
        frames, &frames->Ticks(Platform::Tasks::FramePhase::Update));
    const auto activePass = GetReactiveAsset<BattlePass::BattlePassControllerReactiveAsset>();
    const auto activeResetHandler =
        GetReactiveAsset<BattlePass::BattlePassQuestResetHandlerReactiveAsset>();
    BattlePass::BattlePassSaveDataController::ResetHandlersById resetHandlers;
    for (const auto& config : GetAll<BattlePass::BattlePassConfig>()) {
        const std::string& id = config->Id;
        // A pass without a saved record starts from an empty one. The quests, the pass and the
        // reset handler below all read this same record.
        const auto record = SavedRecordOr<BattlePass::BattlePassSaveData>(
            saveData->BattlePassSaveDataCollection->Items, id);
        // The quests reward the pass made just below, through a property of their own that is
        // emptied with the container.
        const auto questPass = std::make_shared<QuestPassRelease::Property>();
        // The quests get the property while it is still empty; it must be filled before a quest
        // needs its pass.
        auto quests =
            BattlePass::MakeBattlePassQuests(questConfigs, *record, *conditions, questPass);
        // Keyed by the pass and the quest, so that a second pass's quests do not collide with
        // the first's.
        for (const auto& quest : quests)
            Bind<BattlePass::IBattlePassQuestController>(
                quest, BattlePass::BattlePassQuestKey(id, quest->Id()));
        // Bind returns the bound pass, which the schedule, the property and the reset handler then
        // use. The quests go in here, so they must exist by now.
        const auto pass = Bind<BattlePass::IBattlePassController>(
            std::make_shared<BattlePass::BattlePassController>(
                config, Get<Items::IInventory>(), record->ClaimedItems, record->UnlockedTracks,
                record->Progress, record->RepeatableRewardClaimedCount, activePass, quests),
            id);
        // Closes the circle between pass and quests. It also makes the property an owner of the
        // pass, which is why the release object is bound next.
        questPass->Set(pass);
        // The pass id in the key keeps the release objects of several passes apart: a pass "p1"
        // gives "QuestPassRelease/p1".
        Bind<Platform::Rx::IDisposable>(std::make_shared<QuestPassRelease>(questPass),
                                        "QuestPassRelease/" + id);
        BindLocalSchedule(id, pass);
        // Each handler is bound under the pass id and also collected under it, so the save
        // controller can match a handler to its pass. It starts from the saved times of the last
        // daily and weekly reset.
        resetHandlers.Add(
            id, Bind<BattlePass::IBattlePassQuestResetHandler>(
                    std::make_shared<BattlePass::BattlePassQuestResetHandler>(
                        record->LastDailyQuestReset, record->LastWeeklyQuestReset, quests, pass,
                        Get<TimeProviders::ITimeProvider>(),
                        GetAsReadOnlyReactiveProperty<BattlePass::IBattlePassController>(),
                        activeResetHandler, ticks),
                    id));
    }
    // Bound after the loop, when all passes and handlers exist; the map is moved because nothing
    // uses it afterwards.
    Bind<BattlePass::BattlePassSaveDataController>(
        std::make_shared<BattlePass::BattlePassSaveDataController>(
            saveData->BattlePassSaveDataCollection, GetAll<BattlePass::IBattlePassController>(),
            std::move(resetHandlers)));
}

void BootstrapProjectInternal::InstallRandomShops() {
    const auto active = GetReactiveAsset<RandomShop::RandomShopControllerReactiveAsset>();
    for (const auto& config : GetAll<RandomShop::RandomShopConfig>()) {
        // A shop that has never been saved gets an empty record, so it starts with no saved items.
        const auto record = SavedRecordOr<RandomShop::RandomShopSaveData>(
            saveData->RandomShopSaveDataCollection->Events, config->Id);
        // The saved items are a map by item id, while the shop takes a list of read-only pointers.
        // Null entries are dropped, so the shop never receives an absent item from here.
        std::vector<std::shared_ptr<RandomShop::IReadOnlyRandomShopItemSaveData>> items;
        for (const auto& [itemId, item] : record->ItemSaveData)
            if (item) items.push_back(item);
        // The rewarded ad for rerolls must be bound under its id as soon as one shop is
        // configured. All shops share that ad, the inventory and the random source.
        auto shop = std::make_shared<RandomShop::RandomShopController>(
            config, Get<Items::IInventory>(),
            Get<Ads::IRewardedAd>(std::string(AdIds::RandomShopReroll)), active,
            record->RerollsWithAdCount, items, LiveOpsRandom());
        Bind<RandomShop::IRandomShopController>(shop, config->Id);
        BindLocalSchedule(config->Id, shop);
    }
    // Bound even without shops; it then works on an empty list.
    Bind<RandomShop::RandomShopSaveDataController>(
        std::make_shared<RandomShop::RandomShopSaveDataController>(
            saveData->RandomShopSaveDataCollection, GetAll<RandomShop::IRandomShopController>()));
}

void BootstrapProjectInternal::InstallLuckyDraw() {
    // Every draw may start whenever its schedule runs.
    const auto startable = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    // The saved data holds a list of claimed slot numbers for each draw; a draw without an entry
    // starts with an empty list.
    const auto& saved = saveData->LuckyDrawSaveData->ClaimedSlotsSinceLastEventStartById;
    // The page loader is looked up only when draws are configured, so a game without them need not
    // bind it. The save controller below is bound either way.
    if (HasValue<LuckyDraw::LuckyDrawConfigCollection>()) {
        const auto loader =
            Get<SceneManagement::ISceneLoader>(std::string(SceneIds::Pages::LuckyDrawPage));
        const auto active = GetReactiveAsset<LuckyDraw::LuckyDrawControllerReactiveAsset>();
        for (const LuckyDraw::LuckyDrawConfig& config :
             *Get<LuckyDraw::LuckyDrawConfigCollection>()) {
            // Each config is copied into a shared object of its own, so the draw does not depend
            // on the collection staying alive. The startable property, by contrast, is one object
            // shared by all draws.
            Bind<LuckyDraw::ILuckyDrawController>(
                std::make_shared<LuckyDraw::LuckyDrawController>(
                    std::make_shared<const LuckyDraw::LuckyDrawConfig>(config), active,
                    SavedOr(saved, config.Id, std::vector<std::int32_t>{}),
                    Get<Items::IInventory>(), startable, loader, LiveOpsRandom()),
                config.Id);
            // The draw is fetched back through its interface and cast to the event interface that
            // the schedule needs; the cast yields null if the bound object does not implement it.
            BindLocalSchedule(config.Id,
                              std::dynamic_pointer_cast<LiveOps::ILiveOpsEventController>(
                                  Get<LuckyDraw::ILuckyDrawController>(config.Id)));
        }
    }
    Bind<LuckyDraw::LuckyDrawSaveDataController>(
        std::make_shared<LuckyDraw::LuckyDrawSaveDataController>(
            saveData->LuckyDrawSaveData, GetAll<LuckyDraw::ILuckyDrawController>()));
}

}  // namespace Qor::Falvenor::Bootstrapping
