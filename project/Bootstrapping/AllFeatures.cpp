/*
 * Prepares a project to run with the full set of optional features. Apply switches project options
 * on, adds the extra pop-ups and pages, and appends install steps that run later against the
 * container. Each step resolves what it needs from the container when it runs and binds its
 * results there, so the order of the steps matters. Energy and notification settings each load a
 * record from the data folder and bind a RecordFile that shares it with the feature. Holders
 * filled during installation are emptied again through disposables bound in the container.
 */
#include "project/Bootstrapping/AllFeatures.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/Energy/EnergyInventoryDecorator.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Energy/Saving/EnergySaveDataController.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/Notifications/NotificationSettingsController.h"
#include "common/Notifications/NotificationSettingsSaveData.h"
#include "common/Notifications/NotificationSettingsSaveDataController.h"
#include "common/Quests/FulfillableCondition.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "common/RandomShop/RandomShopControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/Notifications/NotificationPermission.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Preferences.h"
#include "project/Bootstrapping/AdFreeMode.h"
#include "project/Bootstrapping/BootstrapProjectScenes.h"
#include "project/Bootstrapping/IdleIncomeFeatures.h"
#include "project/Bootstrapping/ProgressionFeatures.h"
#include "project/Domain/Constants/InjectionIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/LiveOpsEvents/LocalActiveLiveOpsEventsRequestHandler.h"
#include "project/Domain/Quests/GameQuestCondition.h"

namespace Qor::Falvenor::Bootstrapping {

// --- RecordFile ---

void WarnUnreadable(const std::filesystem::path& path, const std::string& reason) {
    Platform::Log::Warning("The record in " + path.string() + " cannot be read (" + reason +
                           "); starting with a new one");
}

// Only logs, like WarnUnreadable, so a failed write does not throw from here. It is logged as an
// error rather than a warning because the record did not reach the file.
void WarnUnwritten(const std::filesystem::path& path, const std::string& reason) {
    Platform::Log::Error("Could not write " + path.string() + ": " + reason);
}

// --- AllFeatures ---

namespace {

// Turns a missing data folder into a clear exception instead of a null dereference. The steps that
// load records call it before they read anything.
const Platform::Services::DataFolder& DataFolderOf(const BootstrapProjectInternal& project) {
    if (!project.dataFolder)
        throw Platform::InvalidOperationException("The project bootstrapper has no data folder.");
    return *project.dataFolder;
}

// The notification permission of the desktop and its prompt, which nobody answers yet (the window
// has no permission dialog): kept alive together for the settings controller.
struct NotificationPermissionKit final : public virtual Object {
    // The members are initialised in the order they are declared, so preferences and prompt must
    // stay above permission, which is built from both. The this-> matters as well: the parameter
    // of the same name has already been moved from by then. The one prompt fills both prompt
    // arguments of the permission.
    explicit NotificationPermissionKit(std::shared_ptr<Platform::Services::Preferences> preferences)
        : preferences(std::move(preferences)),
          prompt(std::make_shared<Platform::Kits::Notifications::ScriptedPermissionPrompt>()),
          permission(*this->preferences, prompt, prompt) {}

    std::shared_ptr<Platform::Services::Preferences> preferences;
    std::shared_ptr<Platform::Kits::Notifications::ScriptedPermissionPrompt> prompt;
    Platform::Kits::Notifications::NotificationPermission permission;
};

// Empties the holders of the live-ops features when the container disposes what it bound: each
// of those features holds its holder and is held by it, so neither would ever go otherwise.
class HoldersReset final : public virtual Object, public Platform::Rx::IDisposable {
public:
    explicit HoldersReset(Qor::Bootstrapping::BootstrappingContainer::AssetList holders)
        : holders(std::move(holders)) {}
    // Null entries are skipped, and the list is cleared afterwards, so a second call resets
    // nothing and the holders themselves are released.
    void Dispose() override {
        for (const auto& holder : holders)
            if (holder) holder->ResetValue();
        holders.clear();
    }

private:
    Qor::Bootstrapping::BootstrappingContainer::AssetList holders;
};

// Gives every battle pass's bought track the store's product of its id (the configuration names
// the product only), so that the track can be bought; a track whose product the store does not
// sell stays without one. The configuration outlives the container: the products are let go
// when the container disposes what it bound.
void ConnectTrackPurchases(Qor::Bootstrapping::BootstrappingContainer& container) {
    // Collects just the holders filled below, so that disposal leaves the tracks that were skipped
    // alone.
    Qor::Bootstrapping::BootstrappingContainer::AssetList connected;
    for (const auto& pass : container.GetAll<BattlePass::BattlePassConfig>())
        for (auto& track : pass->Tracks) {
            // A track may have no purchase holder at all, so that is tested before its id is used.
            // Asking HasValue first keeps Get from being called for a product the container does
            // not have.
            if (!track.Purchase ||
                !container.HasValue<InAppPurchases::ConsumableInAppPurchase>(track.Purchase->Id()))
                continue;
            if (!track.Purchase->HasValue()) track.Purchase->ResetValue();
            track.Purchase->SetValue(
                container.Get<InAppPurchases::ConsumableInAppPurchase>(track.Purchase->Id()));
            connected.push_back(track.Purchase);
        }
    // The list is handed to the container under its own id, which ties the emptying of these
    // holders to the container's disposal.
    container.Bind<Platform::Rx::IDisposable>(std::make_shared<HoldersReset>(std::move(connected)),
                                              "TrackPurchases");
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& AllFeatures::PopUps() {
    static const std::vector<std::string> names{std::string(SceneIds::PopUps::LuckyWheelPopUp),
                                                EnergyOfferPopUp,
                                                ProgressionFeatures::AppRatingPopUp};
    return names;
}

const std::vector<std::string>& AllFeatures::Pages() {
    static const std::vector<std::string> names{std::string(SceneIds::Pages::LuckyDrawPage),
                                                std::string(SceneIds::Pages::BattlePassPage)};
    return names;
}

// The values used when no energy configuration is bound. A new player starts at the maximum of 5,
// which at a cost of 1 pays for five level starts; the recharge time of 30 * 60 is 1800 seconds,
// half an hour.
Energy::EnergyConfig AllFeatures::DefaultEnergyConfig() {
    Qor::Energy::EnergyConfig config;
    config.NewPlayerStartingEnergy = 5;
    config.MaxEnergy = 5;
    config.EnergyRechargeTimeSeconds = 30 * 60;
    config.StartLevelEnergyCost = 1;
    return config;
}

// Builds a fresh configuration on every call, so a caller may change its copy without affecting
// another. The "energy" and "live ops" steps treat their defaults alike: they are used only when
// the container has none.
std::shared_ptr<RandomShop::RandomShopConfig> AllFeatures::DefaultRandomShopConfig() {
    using Items::SerializableInventoryItem;
    using Items::SerializableInventoryItemCollection;
    // Wraps a single item and its amount as a collection, which is the form that both rewards and
    // costs take.
    const auto items = [](const char* id, double amount) {
        return SerializableInventoryItemCollection(
            {SerializableInventoryItem(id, BigDouble(amount))});
    };
    auto config = std::make_shared<RandomShop::RandomShopConfig>();
    config->Id = "random-shop";
    config->ItemAmount = 3;
    config->MaxAdRerolls = 3;
    config->RerollCost = items("hard-currency", 10);
    // Appends one offer to the configuration. The free argument sets two things, no charge and a
    // guaranteed place, so an offer cannot be made free here without also being guaranteed. Each
    // offer can be bought once.
    const auto offer = [&](const char* id, SerializableInventoryItemCollection rewards,
                           SerializableInventoryItemCollection cost, bool free, float weight) {
        auto item = std::make_shared<RandomShop::RandomShopConfig::Item>();
        item->Id = id;
        item->Rewards = std::move(rewards);
        item->Cost = std::move(cost);
        item->IsFree = free;
        item->PurchasableAmount = 1;
        item->IsGuaranteed = free;
        item->Weight = weight;
        config->Items.push_back(std::move(item));
    };
    // The one free offer has an empty cost. The four paid offers have weights 4, 3, 1 and 2, ten
    // in all, so "coin-sack" holds 4/10 of the paid weight. Prices are set against each other:
    // three keys cost 80 rather than 3 * 30 = 90, and 20000 coins buy 25 hard currency, which buys
    // back only 25 / 20 * 5000 = 6250 coins' worth of sacks.
    offer("free-coins", items("soft-currency", 500), {}, true, 1);
    offer("coin-sack", items("soft-currency", 5000), items("hard-currency", 20), false, 4);
    offer("chest-key", items("gear-chest-keys", 1), items("hard-currency", 30), false, 3);
    offer("chest-keys", items("gear-chest-keys", 3), items("hard-currency", 80), false, 1);
    offer("gem-pouch", items("hard-currency", 25), items("soft-currency", 20000), false, 2);
    return config;
}

// Returns the steps in the order they are to run. They capture nothing, and take the project and
// the container as arguments, so the list can be built before either is ready. The names are what
// InsertAfter searches for, so renaming a step changes where others are inserted.
std::vector<AllFeatures::Step> AllFeatures::Steps() {
    std::vector<Step> steps;
    // The damage service, stage controller, chest controller and hero level controllers are
    // resolved here, so they must be bound before this step runs. Hero controllers bound later are
    // not in the list passed on.
    steps.push_back(
        {"quest conditions",
         [](BootstrapProjectInternal&, Qor::Bootstrapping::BootstrappingContainer& container) {
             auto events =
                 Quests::GameQuestEvents::Of(container.Get<Game::IGameDamageService>(),
                                             container.Get<Game::IGameStageController>(),
                                             container.Get<Gear::IGearChestController>(),
                                             container.GetAll<Heroes::IHeroLevelController>());
             container.Bind<Qor::Quests::IFulfillableConditionFactory>(
                 std::make_shared<Quests::GameQuestConditionFactory>(std::move(events)));
         }});
    steps.push_back(
        {"active events",
         [](BootstrapProjectInternal&, Qor::Bootstrapping::BootstrappingContainer& container) {
             container.Bind<Qor::LiveOpsEvents::GetActiveLiveOpsEventsRequestHandler>(
                 std::make_shared<
                     Falvenor::LiveOpsEvents::LocalActiveLiveOpsEventsRequestHandler>());
         }});
    steps.push_back(
        {"energy", [](BootstrapProjectInternal& project,
                      Qor::Bootstrapping::BootstrappingContainer& container) {
             // A configuration the game has bound itself wins over the default.
             if (container.GetAll<Qor::Energy::EnergyConfig>().empty())
                 container.Bind<Qor::Energy::EnergyConfig>(
                     std::make_shared<Qor::Energy::EnergyConfig>(DefaultEnergyConfig()));
             const std::filesystem::path path = DataFolderOf(project).PathOf(EnergyFileName);
             const auto record = RecordFile<Qor::Energy::EnergySaveData>::Load(
                 *container.Get<Qor::Saving::IDeserializerFromPath>(), path);
             // The record is loaded first because the installation takes it. The energy system and
             // the save data controller are resolved from the container only after this call.
             project.InstallEnergy(record);
             // Wraps the inventory that is bound without an id and binds the result under an id of
             // its own. Code that asks for the plain inventory still gets the undecorated one, and
             // only users of this id go through the energy decorator.
             container.Bind<Items::IInventory>(
                 std::make_shared<Qor::Energy::EnergyInventoryDecorator>(
                     container.Get<Items::IInventory>(),
                     container.Get<Qor::Energy::IEnergySystem>(), EnergyItemId,
                     InfiniteEnergyItemIdPrefix),
                 std::string(InjectionIds::EnergyInventory));
             // Receives the same record object that was given to InstallEnergy, so both work on
             // one state. A second load here would split the two.
             container.Bind<RecordFile<Qor::Energy::EnergySaveData>>(
                 std::make_shared<RecordFile<Qor::Energy::EnergySaveData>>(
                     record, container.Get<Qor::Energy::EnergySaveDataController>(),
                     container.Get<Qor::Saving::ISerializerToPath>(), path));
         }});
    steps.push_back(
        {"notification settings", [](BootstrapProjectInternal& project,
                                     Qor::Bootstrapping::BootstrappingContainer& container) {
             namespace Kit = Platform::Kits::Notifications;
             const std::filesystem::path path =
                 DataFolderOf(project).PathOf(NotificationSettingsFileName);
             const auto record = RecordFile<Notifications::NotificationSettingsSaveData>::Load(
                 *container.Get<Qor::Saving::IDeserializerFromPath>(), path);
             // The kit is bound rather than kept as a local, because the settings controller below
             // is built from the permission inside it and the kit has to outlive this step.
             const auto permission = container.Bind<NotificationPermissionKit>(
                 std::make_shared<NotificationPermissionKit>(
                     container.Get<Platform::Services::Preferences>()));
             const auto cloud = container.Get<Platform::Kits::Cloud::LocalCloud>();
             const auto userId =
                 container.Get<Platform::Rx::IReadOnlyReactiveProperty<std::string>>(
                     BootstrapProjectInternal::CloudUserIdKey);
             const auto settings = container.Bind<Notifications::INotificationSettingsController>(
                 std::make_shared<Notifications::NotificationSettingsController>(
                     *record, permission->permission, cloud->Documents(), cloud->Messaging(),
                     *userId, std::set<std::string>{}));
             // Binds the link between the settings controller and the record. It has to come
             // before the record file, which resolves this controller from the container.
             container.Bind<Notifications::NotificationSettingsSaveDataController>(
                 std::make_shared<Notifications::NotificationSettingsSaveDataController>(record,
                                                                                         settings));
             container.Bind<RecordFile<Notifications::NotificationSettingsSaveData>>(
                 std::make_shared<RecordFile<Notifications::NotificationSettingsSaveData>>(
                     record, container.Get<Notifications::NotificationSettingsSaveDataController>(),
                     container.Get<Qor::Saving::ISerializerToPath>(), path));
         }});
    steps.push_back(
        {"live ops", [](BootstrapProjectInternal& project,
                        Qor::Bootstrapping::BootstrappingContainer& container) {
             // Supplies the default random shop only when no random shop is configured.
             if (container.GetAll<RandomShop::RandomShopConfig>().empty()) {
                 auto shop = DefaultRandomShopConfig();
                 // The id is copied out first because the shop is moved in the same call that
                 // needs the id, and reading it from the moved pointer there could fail.
                 const std::string id = shop->Id;
                 container.Bind<RandomShop::RandomShopConfig>(std::move(shop), id);
             }
             // The products are connected before the live-ops features are installed, so a battle
             // pass finds its purchases in place from the start.
             ConnectTrackPurchases(container);
             project.InstallLiveOps();
             // Bound after the installation. The holders are looked up by type, so they must be
             // among the container's assets; HolderAssets loads one of each type listed here.
             container.Bind<Platform::Rx::IDisposable>(
                 std::make_shared<
                     HoldersReset>(Qor::Bootstrapping::BootstrappingContainer::AssetList{
                     container.GetReactiveAsset<
                         Qor::LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>(),
                     container.GetReactiveAsset<BattlePass::BattlePassControllerReactiveAsset>(),
                     container
                         .GetReactiveAsset<BattlePass::BattlePassQuestResetHandlerReactiveAsset>(),
                     container.GetReactiveAsset<RandomShop::RandomShopControllerReactiveAsset>(),
                     container.GetReactiveAsset<LuckyDraw::LuckyDrawControllerReactiveAsset>()}),
                 "LiveOpsHolders");
         }});
    // The idle income steps follow all the steps above and the progression steps come last, so
    // both may resolve what the earlier ones bound.
    for (Step& step : IdleIncomeFeatures::Steps()) steps.push_back(std::move(step));
    for (Step& step : ProgressionFeatures::Steps()) steps.push_back(std::move(step));
    return steps;
}

// Inserts behind the first step with the given name, or at the end when there is none: with
// "energy" and "live ops", inserting after "energy" puts the new step at index 1. The end is
// handled apart because adding one to the end iterator would be undefined.
void AllFeatures::InsertAfter(std::vector<Step>& steps, const std::string& after, Step step) {
    const auto at = std::find_if(steps.begin(), steps.end(),
                                 [&after](const Step& each) { return each.name == after; });
    steps.insert(at == steps.end() ? at : at + 1, std::move(step));
}

// Collects the assets the container needs before the steps run: the holders the live-ops features
// fill, followed by the idle income configuration.
Qor::Bootstrapping::BootstrappingContainer::AssetList AllFeatures::HolderAssets() {
    using ReactiveAssets::LoadAsset;
    Qor::Bootstrapping::BootstrappingContainer::AssetList assets{
        LoadAsset<Qor::LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>(""),
        LoadAsset<Qor::LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>(""),
        LoadAsset<BattlePass::BattlePassControllerReactiveAsset>(""),
        LoadAsset<BattlePass::BattlePassQuestResetHandlerReactiveAsset>(""),
        LoadAsset<RandomShop::RandomShopControllerReactiveAsset>(""),
        LoadAsset<LuckyDraw::LuckyDrawControllerReactiveAsset>("")};
    for (auto& asset : IdleIncomeFeatures::ConfigurationAssets())
        assets.push_back(std::move(asset));
    return assets;
}

// Changes only the project's settings and lists; nothing is installed until the steps run. Call it
// once per project: pop-up and page names already listed are not added again, but the install
// steps are appended on every call and would run twice.
void AllFeatures::Apply(BootstrapProjectInternal& project) {
    project.installSignIn = true;
    project.sellsBattlePass = true;
    BootstrapProjectScenes& scenes = project.Scenes();
    for (const std::string& name : PopUps())
        if (std::find(scenes.extraPopUps.begin(), scenes.extraPopUps.end(), name) ==
            scenes.extraPopUps.end())
            scenes.extraPopUps.push_back(name);
    for (const std::string& name : Pages())
        if (std::find(scenes.extraPages.begin(), scenes.extraPages.end(), name) ==
            scenes.extraPages.end())
            scenes.extraPages.push_back(name);
    for (Step& step : Steps()) project.extraInstallSteps.push_back(std::move(step));
    // Comes last, so the ad-free step runs after all the steps above. The project's ad-free flag,
    // however, is replaced as soon as this call is made.
    AdFreeMode::Apply(project);
}

}  // namespace Qor::Falvenor::Bootstrapping
