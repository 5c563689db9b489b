// The install steps of the idle features (level upgrades, income generators, idle income), which
// the game's start-up does not run.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/TickProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"
#include "project/Domain/Constants/AdIds.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/ProcessingPipelineIds.h"
#include "project/Domain/Constants/SceneIds.h"
#include "project/Domain/IdleIncome/IdleIncomeConfig.h"
#include "project/Domain/IdleIncome/IdleIncomeController.h"
#include "project/Domain/IdleIncome/IdleIncomeSaveDataController.h"
#include "project/Domain/IncomeGenerators/IIncomeGeneratorExtensions.h"
#include "project/Domain/IncomeGenerators/IncomeGenerator.h"
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveDataController.h"
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgrade.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

using BigPipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;

// The sum of every generator's income per second, each new value of any of them recomputing it;
// 0 without generators.
Platform::Rx::Observable<BigDouble> TotalIncomePerSecond(
    const std::vector<std::shared_ptr<IncomeGenerators::IIncomeGenerator>>& generators) {
    // CombineLatest has nothing to combine when there are no sources, so a fixed zero stands in
    // for the total.
    if (generators.empty()) return Platform::Rx::Return(BigDouble::Zero);
    std::vector<Platform::Rx::Observable<BigDouble>> rates;
    for (const auto& generator : generators)
        rates.push_back(
            IncomeGenerators::IIncomeGeneratorExtensions::GetIncomeGeneratedPerSecond(generator));
    // CombineLatest first emits when every generator has given a rate, and then again on each
    // change, with the latest rate of each. Rates of 2 and 3.5 give 5.5; if the first rises to 4,
    // the next total is 7.5.
    return Platform::Rx::Select(Platform::Rx::CombineLatest(std::move(rates)),
                                [](const std::vector<BigDouble>& each) {
                                    BigDouble total = BigDouble::Zero;
                                    for (const BigDouble& rate : each) total += rate;
                                    return total;
                                });
}

}  // namespace

// Finds a configuration whether or not it was bound under an id: the one under the empty key wins,
// else the only one bound. With none, or several under ids, the last Get is left to fail instead
// of one being picked at random.
template <class T>
std::shared_ptr<T> BootstrapProjectInternal::Configuration() const {
    if (HasValue<T>()) return Get<T>();
    const auto all = GetAll<T>();
    if (all.size() == 1) return all.front();
    return Get<T>();
}

// Makes one upgrade for each bound config, at its saved level, and a controller that saves the
// levels. The processing pipelines must be bound first, because the upgrades receive a map of
// those present now.
void BootstrapProjectInternal::InstallLevelUpgrades() {
    using LevelUpgrades::ProcessingPipelineLevelUpgrade;
    const auto pipelines = GetAllWithId<std::string, BigPipeline>();
    ProcessingPipelineLevelUpgrade::PipelinesById byId;
    // Copied into the map type the upgrade takes, keyed by the ids the pipelines were bound under.
    for (std::size_t i = 0; i < pipelines.Count(); ++i)
        byId.Set(pipelines.KeyAt(i), pipelines.ValueAt(i));
    const auto& saved = saveData->LevelUpgradesSaveData->LevelsPerId;
    const auto inventory = Get<Items::IInventory>();
    const auto configs =
        GetAllWithId<std::string, LevelUpgrades::ProcessingPipelineLevelUpgradeConfig>();
    for (std::size_t i = 0; i < configs.Count(); ++i) {
        const std::string& id = configs.KeyAt(i);
        // Null means the upgrade has not been saved yet, and it then starts at level 0. A saved
        // entry of 3 makes it start at level 3.
        const std::int32_t* level = saved.Find(id);
        Bind<LevelUpgrades::ILevelUpgrade>(
            std::make_shared<ProcessingPipelineLevelUpgrade>(id, level != nullptr ? *level : 0,
                                                             configs.ValueAt(i), inventory, byId),
            id);
    }
    std::vector<std::shared_ptr<LevelUpgrades::ILevelUpgradeLevel>> upgrades;
    // Collects all bound upgrades, including any bound before this step, as the level interface
    // that the save controller takes.
    for (const auto& upgrade : GetAll<LevelUpgrades::ILevelUpgrade>()) upgrades.push_back(upgrade);
    Bind<LevelUpgrades::LevelUpgradesSaveDataController>(
        std::make_shared<LevelUpgrades::LevelUpgradesSaveDataController>(
            saveData->LevelUpgradesSaveData, std::move(upgrades)));
}

// Makes one generator for each id in IncomeGeneratorIds::All. Each id needs a level upgrade bound
// under the same id, so InstallLevelUpgrades has to run first, and also two pipelines: one for the
// income and one for its frequency.
void BootstrapProjectInternal::InstallIncomeGenerators() {
    const auto inventory = Get<Items::IInventory>();
    for (const std::string_view sourceId : IncomeGeneratorIds::All) {
        const std::string id(sourceId);
        const auto generator = Bind<IncomeGenerators::IIncomeGenerator>(
            std::make_shared<IncomeGenerators::IncomeGenerator>(
                id, Get<LevelUpgrades::ILevelUpgrade>(id),
                Get<BigPipeline>(ProcessingPipelineIds::GetIncomeFromIncomeSourceId(sourceId)),
                Get<BigPipeline>(
                    ProcessingPipelineIds::GetIncomeFrequencyFromIncomeSourceId(sourceId)),
                inventory),
            id);
        // Within the run the tick provider, made when the run completes, takes every bound
        // tickable; once it runs, a new generator joins its composite here.
        if (HasValue<Ticks::TickProvider>())
            Get<Ticks::CompositeTickable>()->Add(
                std::dynamic_pointer_cast<IncomeGenerators::IncomeGenerator>(generator));
    }
}

// Adds the income earned while the player is away, based on the total rate of all generators.
// InstallIncomeGenerators has to run before it, since the total covers only the generators bound
// at this moment.
void BootstrapProjectInternal::InstallIdleIncome() {
    const auto time = Get<TimeProviders::ITimeProvider>();
    // A saved game that never claimed holds the zero date-time: measured from it, a new player
    // would be offered the longest absence on the first launch. The away time starts now.
    Platform::DateTimeOffset lastClaimed = saveData->IdleIncomeSaveData->LastClaimedTime;
    // Only the local value is replaced; the saved record is not changed here. A record with a real
    // claim time keeps it, so the time since that claim still counts.
    if (lastClaimed == Platform::DateTimeOffset()) lastClaimed = time->GetNowUTC();
    // The property holds zero until all generators have reported a rate, and follows their sum
    // from then on.
    const auto total = std::make_shared<Platform::Rx::ReadOnlyReactiveProperty<BigDouble>>(
        TotalIncomePerSecond(GetAllOfType<IncomeGenerators::IIncomeGenerator>()), BigDouble::Zero);
    const auto controller =
        Bind<IdleIncome::IIdleIncomeController>(std::make_shared<IdleIncome::IdleIncomeController>(
            time, Get<SessionManagement::ISessionProvider>(),
            Get<SceneManagement::ISceneLoader>(std::string(SceneIds::PopUps::IdlePopUp)),
            Configuration<IdleIncome::IdleIncomeConfig>(), Get<Items::IInventory>(), lastClaimed,
            Get<Ads::IRewardedAd>(std::string(AdIds::DoubleIdleIncome)), total,
            Get<Platform::Engine::IFrameSource>()));
    // Takes the controller that Bind returned and the same record the claim time was read from, so
    // later claims are saved where the next start looks for them.
    Bind<IdleIncome::IdleIncomeSaveDataController>(
        std::make_shared<IdleIncome::IdleIncomeSaveDataController>(controller,
                                                                   saveData->IdleIncomeSaveData));
}

}  // namespace Qor::Falvenor::Bootstrapping
