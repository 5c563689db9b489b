#include "project/Bootstrapping/AllFeatures.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/Energy/EnergyInventoryDecorator.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Energy/Saving/EnergySaveDataController.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/Quests/FulfillableCondition.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "common/RandomShop/RandomShopControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "project/Bootstrapping/BootstrapProjectScenes.h"
#include "project/Domain/Constants/InjectionIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/LiveOpsEvents/LocalActiveLiveOpsEventsRequestHandler.h"
#include "project/Domain/Quests/GameQuestCondition.h"

namespace Qor::Falvenor::Bootstrapping {

// --- EnergySaveFile ---

std::shared_ptr<Qor::Energy::EnergySaveData> EnergySaveFile::Load(
    Qor::Saving::IDeserializerFromPath& reader, const std::filesystem::path& path) {
    auto record = std::make_shared<Qor::Energy::EnergySaveData>();
    try {
        reader.TryDeserializeFrom(path.string(), record);
        if (!record) record = std::make_shared<Qor::Energy::EnergySaveData>();
    } catch (const Platform::SerializationException& error) {
        Platform::Log::Warning("The energy record in " + path.string() + " cannot be read (" +
                               error.what() + "); starting with a full one");
        record = std::make_shared<Qor::Energy::EnergySaveData>();
    }
    return record;
}

EnergySaveFile::EnergySaveFile(std::shared_ptr<Qor::Energy::EnergySaveData> record,
                               std::shared_ptr<Qor::Saving::ISaveDataController> controller,
                               std::shared_ptr<Qor::Saving::ISerializerToPath> writer,
                               std::filesystem::path path)
    : record(Platform::NotNull(std::move(record), "record")),
      writer(Platform::NotNull(std::move(writer), "writer")),
      path(std::move(path)) {
    subscription = Platform::NotNull(std::move(controller), "controller")
                       ->OnSaveDataChangedAsObservable()
                       .Subscribe([this](const Platform::Rx::Unit&) { Write(); });
}

EnergySaveFile::~EnergySaveFile() { Dispose(); }

void EnergySaveFile::Dispose() { subscription = Platform::Rx::Disposable(); }

void EnergySaveFile::Write() {
    try {
        writer->SerializeTo(record, path.string());
        ++writes;
    } catch (const std::exception& error) {
        Platform::Log::Error("Could not write the energy record to " + path.string() + ": " +
                             error.what());
    }
}

// --- AllFeatures ---

namespace {

// Empties the holders of the live-ops features when the container disposes what it bound: each
// of those features holds its holder and is held by it, so neither would ever go otherwise.
class HoldersReset final : public virtual Object, public Platform::Rx::IDisposable {
public:
    explicit HoldersReset(Qor::Bootstrapping::BootstrappingContainer::AssetList holders)
        : holders(std::move(holders)) {}
    void Dispose() override {
        for (const auto& holder : holders)
            if (holder) holder->ResetValue();
        holders.clear();
    }

private:
    Qor::Bootstrapping::BootstrappingContainer::AssetList holders;
};

}  // namespace

const std::vector<std::string>& AllFeatures::PopUps() {
    static const std::vector<std::string> names{std::string(SceneIds::PopUps::LuckyWheelPopUp),
                                                EnergyOfferPopUp};
    return names;
}

const std::vector<std::string>& AllFeatures::Pages() {
    static const std::vector<std::string> names{std::string(SceneIds::Pages::LuckyDrawPage)};
    return names;
}

Energy::EnergyConfig AllFeatures::DefaultEnergyConfig() {
    Qor::Energy::EnergyConfig config;
    config.NewPlayerStartingEnergy = 5;
    config.MaxEnergy = 5;
    config.EnergyRechargeTimeSeconds = 30 * 60;
    config.StartLevelEnergyCost = 1;
    return config;
}

std::shared_ptr<RandomShop::RandomShopConfig> AllFeatures::DefaultRandomShopConfig() {
    using Items::SerializableInventoryItem;
    using Items::SerializableInventoryItemCollection;
    const auto items = [](const char* id, double amount) {
        return SerializableInventoryItemCollection(
            {SerializableInventoryItem(id, BigDouble(amount))});
    };
    auto config = std::make_shared<RandomShop::RandomShopConfig>();
    config->Id = "random-shop";
    config->ItemAmount = 3;
    config->MaxAdRerolls = 3;
    config->RerollCost = items("hard-currency", 10);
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
    offer("free-coins", items("soft-currency", 500), {}, true, 1);
    offer("coin-sack", items("soft-currency", 5000), items("hard-currency", 20), false, 4);
    offer("chest-key", items("gear-chest-keys", 1), items("hard-currency", 30), false, 3);
    offer("chest-keys", items("gear-chest-keys", 3), items("hard-currency", 80), false, 1);
    offer("gem-pouch", items("hard-currency", 25), items("soft-currency", 20000), false, 2);
    return config;
}

std::vector<AllFeatures::Step> AllFeatures::Steps() {
    std::vector<Step> steps;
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
             if (container.GetAll<Qor::Energy::EnergyConfig>().empty())
                 container.Bind<Qor::Energy::EnergyConfig>(
                     std::make_shared<Qor::Energy::EnergyConfig>(DefaultEnergyConfig()));
             if (!project.dataFolder)
                 throw Platform::InvalidOperationException(
                     "The project bootstrapper has no data folder.");
             const std::filesystem::path path =
                 project.dataFolder->PathOf(EnergySaveFile::FileName);
             const auto record =
                 EnergySaveFile::Load(*container.Get<Qor::Saving::IDeserializerFromPath>(), path);
             project.InstallEnergy(record);
             container.Bind<Items::IInventory>(
                 std::make_shared<Qor::Energy::EnergyInventoryDecorator>(
                     container.Get<Items::IInventory>(),
                     container.Get<Qor::Energy::IEnergySystem>(), EnergyItemId,
                     InfiniteEnergyItemIdPrefix),
                 std::string(InjectionIds::EnergyInventory));
             container.Bind<EnergySaveFile>(std::make_shared<EnergySaveFile>(
                 record, container.Get<Qor::Energy::EnergySaveDataController>(),
                 container.Get<Qor::Saving::ISerializerToPath>(), path));
         }});
    steps.push_back(
        {"live ops", [](BootstrapProjectInternal& project,
                        Qor::Bootstrapping::BootstrappingContainer& container) {
             if (container.GetAll<RandomShop::RandomShopConfig>().empty()) {
                 auto shop = DefaultRandomShopConfig();
                 const std::string id = shop->Id;
                 container.Bind<RandomShop::RandomShopConfig>(std::move(shop), id);
             }
             project.InstallLiveOps();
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
    return steps;
}

void AllFeatures::InsertAfter(std::vector<Step>& steps, const std::string& after, Step step) {
    const auto at = std::find_if(steps.begin(), steps.end(),
                                 [&after](const Step& each) { return each.name == after; });
    steps.insert(at == steps.end() ? at : at + 1, std::move(step));
}

Qor::Bootstrapping::BootstrappingContainer::AssetList AllFeatures::HolderAssets() {
    using ReactiveAssets::LoadAsset;
    return {LoadAsset<Qor::LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>(""),
            LoadAsset<Qor::LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>(""),
            LoadAsset<BattlePass::BattlePassControllerReactiveAsset>(""),
            LoadAsset<BattlePass::BattlePassQuestResetHandlerReactiveAsset>(""),
            LoadAsset<RandomShop::RandomShopControllerReactiveAsset>(""),
            LoadAsset<LuckyDraw::LuckyDrawControllerReactiveAsset>("")};
}

void AllFeatures::Apply(BootstrapProjectInternal& project) {
    project.installSignIn = true;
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
}

}  // namespace Qor::Falvenor::Bootstrapping
