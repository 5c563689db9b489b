#include "apps/falvenor/HeadlessGameRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "apps/falvenor/GameLaunch.h"
#include "apps/falvenor/RunReport.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/Inventory/IInventory.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/Quests/QuestState.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/services/IFileSystem.h"
#include "platform/services/IWritableFile.h"
#include "platform/services/LocalFileSystem.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/Constants/IncomeGeneratorIds.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameStageController.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Heroes/HeroControllerReactiveAsset.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroLevelController.h"
#include "project/Domain/IdleIncome/IIdleIncomeController.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"
#include "project/Domain/LevelUpgrades/ILevelUpgrade.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "project/Simulation/HeadlessBattle.h"

namespace Qor::Falvenor::App {

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

// One frame, with the same real time passing.
void Step(Platform::Engine::Engine& engine, Platform::Tasks::ManualRealTimeClock& realTime) {
    realTime.Advance(FrameTime);
    engine.Step(FrameTime);
}

// The device's file system without waiting for the storage: every file is still written whole
// to a temporary and renamed over the old one (a run killed at any moment leaves the old file or
// the new one, both complete), but nothing waits until the bytes are on the storage device: the
// operating system writes them back on its own. A process that dies loses nothing it wrote; only
// a power cut could. For the fast headless run, whose saves come many times a game second.
class UnsyncedFileSystem final : public Platform::Services::IFileSystem {
public:
    std::optional<std::vector<std::uint8_t>> TryReadAll(const std::filesystem::path& file,
                                                        std::size_t maxBytes) override {
        return local.TryReadAll(file, maxBytes);
    }
    std::unique_ptr<Platform::Services::IWritableFile> CreateTemporary(
        const std::filesystem::path& folder, std::string_view stem) override {
        return std::make_unique<UnsyncedFile>(local.CreateTemporary(folder, stem));
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        local.Rename(from, to);
    }
    void SyncFolder(const std::filesystem::path&) override {}
    bool Remove(const std::filesystem::path& file) override { return local.Remove(file); }
    bool IsFile(const std::filesystem::path& path) override { return local.IsFile(path); }
    Platform::Services::EntryKind KindOf(const std::filesystem::path& path) override {
        return local.KindOf(path);
    }
    std::vector<std::filesystem::path> RemoveTemporaries(
        const std::filesystem::path& folder) override {
        return local.RemoveTemporaries(folder);
    }
    std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder) override {
        return local.ListFiles(folder);
    }
    void CreateDirectories(const std::filesystem::path& folder) override {
        local.CreateDirectories(folder);
    }

private:
    class UnsyncedFile final : public Platform::Services::IWritableFile {
    public:
        explicit UnsyncedFile(std::unique_ptr<Platform::Services::IWritableFile> file)
            : file(std::move(file)) {}
        const std::filesystem::path& Path() const override { return file->Path(); }
        void Write(std::span<const std::uint8_t> bytes) override { file->Write(bytes); }
        void Sync() override {}
        void Close() override { file->Close(); }

    private:
        std::unique_ptr<Platform::Services::IWritableFile> file;
    };

    Platform::Services::LocalFileSystem local;
};

// The game time of one frame of the run with every feature: a quarter second, so the saved game,
// written at the end of each frame in which something changed, is written at most four times a
// game second; the battle's units still move and strike many times within each attack.
constexpr float FastFrameTime = AllFeaturesFrameSeconds;

// What the stand-in player of the run with every feature did, over all its sessions.
struct FeatureTally {
    Simulation::BattleSummary battle;
    std::int64_t chestsOpened = 0;
    std::int64_t adsWatched = 0;
    std::int64_t adsFailed = 0;
    std::int64_t timedOffersWatched = 0;
    std::int64_t upgrades = 0;
    BigDouble hardCurrency = BigDouble::Zero;
    std::int64_t storePurchases = 0;
    std::int64_t wheelSpins = 0;
    std::int64_t drawSpins = 0;
    std::int32_t battlePassLevel = 0;
    std::int64_t battlePassClaims = 0;
    std::int64_t questsCollected = 0;
    std::int64_t storePurchasesFailed = 0;
    std::int32_t standLevel = 0;
    std::int64_t pauses = 0;
    std::int64_t idleClaims = 0;
    BigDouble idleIncome = BigDouble::Zero;
    std::int32_t sessions = 0;
};

// The wall clock the game reads: the device's time when the run began (whole seconds), moved on
// by the frames' game time and by each pause, so every away time, and so the idle income, is the
// same in every run of a seed. It runs ahead of the device's clock: a later run on the same data
// folder may begin before the earlier one's end, and the game counts no time away (and no play
// time) until its clock has passed the last save.
struct FakeClock {
    Platform::DateTimeOffset start = Platform::DateTimeOffset::FromUnixTimeSeconds(
        Platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds());
    double seconds = 0;
    Platform::DateTimeOffset Now() const { return start.AddSeconds(seconds); }
};

// How often the player buys in the shop over the store: every 20 game minutes.
constexpr std::int64_t StorePurchaseFrames =
    static_cast<std::int64_t>(20 * 60 / AllFeaturesFrameSeconds);

// Buys the first offer, in the shop's order, that the store sells and that can be bought now; an
// invalid task when there is none.
Platform::Tasks::Task<Qor::Shop::IPurchaseOption::Result> BuyFromTheStore(
    Qor::Shop::IShopController& shop) {
    for (const auto& [category, offers] : shop.ShopOffersByCategoryId()) {
        for (const auto& [index, offer] : offers) {
            for (const auto& option : offer->PurchaseOptions()) {
                if (!std::dynamic_pointer_cast<Qor::Shop::InAppPurchasePurchaseOption>(option))
                    continue;
                if (!option->IsAvailable().Value() || !option->CanBeFulfilled().Value()) continue;
                return offer->TryPurchase(option);
            }
        }
    }
    return {};
}

// The lucky wheel and the lucky draw of the game's live-ops configuration; each controller is
// bound under its event's id, as is the schedule that runs it.
constexpr const char* LuckyWheelId = "lucky-wheel";
constexpr const char* LuckyDrawId = "lucky-draw";

// The feature bound under `id` while its event's schedule runs; null otherwise.
template <class Feature>
std::shared_ptr<Feature> RunningEvent(const Qor::Bootstrapping::BootstrappingContainer& container,
                                      const std::string& id) {
    using Schedule = Qor::LiveOpsEvents::ILiveOpsEventActiveController;
    if (!container.HasValue<Feature>(id) || !container.HasValue<Schedule>(id)) return nullptr;
    if (!container.Get<Schedule>(id)->IsActive().Value()) return nullptr;
    return container.Get<Feature>(id);
}

// Collects every battle-pass quest whose condition is met and claims every reward of the pass's
// unlocked tracks up to its reached level, as the battle pass page lets the player.
void PlayBattlePass(BattlePass::IBattlePassController& pass, FeatureTally& tally) {
    for (const auto& quest : pass.Quests()) {
        if (quest->State().Value() != Quests::QuestState::Collectible) continue;
        quest->Collect();
        ++tally.questsCollected;
    }
    const std::int32_t reached = pass.ReachedLevel().Value();
    tally.battlePassLevel = std::max(tally.battlePassLevel, reached);
    const auto tracks = static_cast<std::int32_t>(pass.Config()->Tracks.size());
    for (std::int32_t track = 0; track < tracks; ++track) {
        for (std::int32_t level = 1; level <= reached; ++level) {
            if (!pass.GetIsClaimable(track, level).Value()) continue;
            pass.ClaimReward(BattlePass::ClaimedItem{track, level});
            ++tally.battlePassClaims;
        }
    }
}

// One start of the game with every feature and `frames` frames of play: the player opens gear
// chests and equips, keeps the income buff going with advertisements, upgrades the lemonade
// stand whenever it can pay, and claims the idle income offered after a pause. Writes the game
// before it returns; false when that write failed (with `savedLine` saying why).
bool PlayFeatureSession(const LaunchOptions& options, const std::filesystem::path& configFolder,
                        const Platform::Services::DataFolder& dataFolder, std::int64_t frames,
                        const std::shared_ptr<FakeClock>& clock, FeatureTally& tally,
                        std::string& savedLine) {
    const auto realTime = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine(realTime);
    GameLaunch launch(engine, dataFolder, configFolder, options.seed, GameLaunch::Screens::StandIns,
                      true);
    launch.RunWithoutPlayer();
    launch.UseClock([clock] { return clock->Now(); });
    const auto step = [&] {
        realTime.get()->Advance(FastFrameTime);
        clock->seconds += FastFrameTime;
        engine.Step(FastFrameTime);
    };
    for (std::int64_t i = 0; i < frames && !launch.IsStarted(); ++i) step();
    if (!launch.IsStarted()) {
        const std::string failure = launch.StartFailure();
        throw Platform::InvalidOperationException(
            failure.empty() ? Platform::Format("The game did not start within {0} frames.", frames)
                            : Platform::Format("The game did not start within {0} frames: {1}",
                                               frames, failure));
    }
    ++tally.sessions;
    const auto& container = *launch.Container();
    const auto inventory = container.Get<Items::IInventory>();
    const auto game = container.Get<Game::IGameController>();
    auto defeats = container.Get<Game::IGameDamageService>()->OnUnitDefeated().Subscribe(
        [&tally](const std::shared_ptr<Game::IGameUnitController>& unit) {
            if (unit->Side() == Game::GameUnitSide::Enemy)
                ++tally.battle.kills;
            else
                ++tally.battle.playerDeaths;
        });
    auto stages =
        game->StageController()->CurrentStageIndex().Subscribe([&tally](std::int32_t stage) {
            tally.battle.stageReached = std::max(tally.battle.stageReached, stage);
        });
    const auto chests = container.Get<Gear::IGearChestController>();
    const auto chestPopUp = container.Get<Gear::IGearChestPopUpController>();
    const auto buff = container.Get<AdPlacements::IIncomeBuffAdPlacement>();
    const auto idle = container.Get<IdleIncome::IIdleIncomeController>();
    const auto stand =
        container
            .Get<IncomeGenerators::IIncomeGenerator>(std::string(IncomeGeneratorIds::LemonadeStand))
            ->LevelUpgrade();
    const auto shop = container.Get<Qor::Shop::IShopController>();
    Platform::Tasks::Task<void> opening;
    Platform::Tasks::Task<bool> watching;
    Platform::Tasks::Task<Qor::Shop::IPurchaseOption::Result> buying;
    Platform::Tasks::Task<bool> wheelAdSpin;
    Platform::Tasks::Task<bool> drawSpin;
    const Qor::LuckyDraw::ILuckyDrawController::SpinAction noAnimation = [](std::int32_t) {
        return Platform::Tasks::CompletedTask();
    };
    const auto timedOffers = container.Get<TimedAdPlacements::ITimedAdPlacementManager>();
    std::shared_ptr<TimedAdPlacements::ITimedAdPlacement> offerWatched;
    Platform::Tasks::Task<bool> watchingOffer;
    const auto battlePass =
        container.GetReactiveAsset<BattlePass::BattlePassControllerReactiveAsset>();
    for (std::int64_t i = 0; i < frames; ++i) {
        step();
        if (buying.IsValid() && buying.IsCompleted()) {
            if (buying.IsFaulted()) buying.Get();  // its error ends the run
            if (buying.Result().IsSuccess)
                ++tally.storePurchases;
            else
                ++tally.storePurchasesFailed;
            buying = {};
        }
        // A minute into each 20 minutes of play: the first store offer it can buy (the store's
        // question confirmed, as every headless one is).
        if (!buying.IsValid() && i % StorePurchaseFrames == StorePurchaseFrames / 20)
            buying = BuyFromTheStore(*shop);
        if (chestPopUp->CurrentGear().Value()) chestPopUp->EquipGear();
        if ((!opening.IsValid() || opening.IsCompleted()) &&
            inventory->GetItemAmount(ItemIds::GearChestKeys).Value() >= BigDouble::One) {
            if (opening.IsValid() && opening.IsFaulted()) opening.Get();
            opening = chests->OpenChest();
            ++tally.chestsOpened;
        }
        if (watching.IsValid() && watching.IsCompleted()) {
            if (watching.Result())
                ++tally.adsWatched;
            else
                ++tally.adsFailed;
            watching = {};
        }
        if (!watching.IsValid() && !buff->IsActive().Value() && buff->CanWatchAd().Value())
            watching = buff->WatchAd();
        const BigDouble offered = idle->LastIdleReward();
        if (offered > BigDouble::Zero) {
            idle->ClaimIdleReward();
            tally.idleIncome = tally.idleIncome + offered;
            ++tally.idleClaims;
        }
        // Only a level it can pay for, as the upgrade button offers it.
        // Each timed offer as it shows: its advertisement watched (one try per showing).
        if (watchingOffer.IsValid() && watchingOffer.IsCompleted()) {
            if (watchingOffer.IsFaulted()) watchingOffer.Get();
            if (watchingOffer.Result()) ++tally.timedOffersWatched;
            watchingOffer = {};
        }
        const auto& offer = timedOffers->ActiveTimedAd().Value();
        if (!offer) offerWatched = nullptr;  // shown again later, it is a new showing
        if (offer && offer != offerWatched && !watchingOffer.IsValid()) {
            offerWatched = offer;
            watchingOffer = offer->Watch();
        }
        // The lucky wheel while its event runs: the free spins, then the spins for an ad.
        if (wheelAdSpin.IsValid() && wheelAdSpin.IsCompleted()) {
            if (wheelAdSpin.IsFaulted()) wheelAdSpin.Get();
            if (wheelAdSpin.Result()) ++tally.wheelSpins;
            wheelAdSpin = {};
        }
        if (const auto spinning =
                RunningEvent<Qor::LiveOpsEvents::LuckyWheel::ILuckyWheelController>(container,
                                                                                    LuckyWheelId);
            spinning && !wheelAdSpin.IsValid()) {
            if (spinning->CanDoFreeSpin().Value()) {
                if (spinning->TrySpin()) ++tally.wheelSpins;
            } else if (spinning->CanWatchAd().Value()) {
                wheelAdSpin = spinning->TrySpinWithAd();
            }
        }
        // The lucky draw while its event runs: a spin whenever it can pay the next one.
        if (drawSpin.IsValid() && drawSpin.IsCompleted()) {
            if (drawSpin.IsFaulted()) drawSpin.Get();
            if (drawSpin.Result()) ++tally.drawSpins;
            drawSpin = {};
        }
        if (const auto drawing = i % 4 == 0 ? RunningEvent<Qor::LuckyDraw::ILuckyDrawController>(
                                                  container, LuckyDrawId)
                                            : nullptr;
            drawing && !drawSpin.IsValid()) {
            const auto& cost = drawing->NextSpinCost().Value();
            const bool affordable = std::all_of(cost.begin(), cost.end(), [&](const auto& item) {
                return item && inventory->CanAfford(*item);
            });
            const auto slots = static_cast<std::size_t>(drawing->ClaimedSlots().Count());
            if (affordable && slots < drawing->Config().Items.size())
                drawSpin = drawing->TrySpin(noAnimation);
        }
        if (const auto& pass = battlePass->Value(); pass && i % 4 == 0)
            PlayBattlePass(*pass, tally);
        while (stand->CurrentLevel().Value() < stand->MaxLevel().Value() &&
               inventory->CanAfford(stand->GetCostForLevel(stand->CurrentLevel().Value() + 1)) &&
               stand->TryUpgrade())
            ++tally.upgrades;
    }
    tally.battle.softCurrency = inventory->GetItemAmount(ItemIds::Currencies::SoftCurrency).Value();
    tally.battle.keys = inventory->GetItemAmount(ItemIds::GearChestKeys).Value();
    tally.hardCurrency = inventory->GetItemAmount(ItemIds::Currencies::HardCurrency).Value();
    tally.standLevel = stand->CurrentLevel().Value();
    const auto selected = container.GetReactiveAsset<Heroes::HeroControllerReactiveAsset>();
    if (const auto& hero = selected->Value(); hero && hero->Level()) {
        tally.battle.heroLevel = hero->Level()->CurrentLevel().Value();
        tally.battle.heroExperience = hero->Level()->CurrentExperience().Value();
    }
    const bool written = launch.SaveBeforeExit();
    const Saving::SaveStatus& saving = *launch.SaveStatus();
    savedLine = SavedGameLine(saving, written || saving.IsFailing(),
                              Saving::GameSaveDataController::SavePath(dataFolder),
                              container.Get<Saving::GameSaveData>()->MetaSaveData->SessionCount);
    defeats.Dispose();
    stages.Dispose();
    return written;
}

}  // namespace

std::int64_t FramesInMinutes(double minutes) {
    const auto frames = static_cast<std::int64_t>(
        std::llround(minutes * Simulation::HeadlessBattle::FramesPerMinute));
    return frames < 1 ? 1 : frames;
}

std::int64_t FastFramesInMinutes(double minutes) {
    const auto frames =
        static_cast<std::int64_t>(std::llround(minutes * 60.0 / AllFeaturesFrameSeconds));
    return frames < 1 ? 1 : frames;
}

namespace {

int RunHeadlessGameWithAllFeatures(const LaunchOptions& options, std::FILE* output) {
    namespace Log = Platform::Log;
    using Platform::Format;
    const std::filesystem::path configFolder = options.configDir.value_or(DefaultConfigFolder());
    const std::int64_t frames = FastFramesInMinutes(options.minutes.value_or(1.0));
    const Platform::Services::DataFolder dataFolder = Platform::Services::DataFolder::Resolve(
        Platform::Services::Files(std::make_shared<UnsyncedFileSystem>()), options.dataDir);
    Log::Information(
        Format("Running the game headless with every feature: seed {0}, {1} frames "
               "of {2} s, configuration from {3}, data in {4}",
               options.seed, frames, AllFeaturesFrameSeconds, configFolder.generic_string(),
               dataFolder.Root().generic_string()));
    const auto clock = std::make_shared<FakeClock>();
    FeatureTally tally;
    std::string savedLine;
    // Half the time played, a pause of PauseHours with the game stopped, then the other half.
    const std::int64_t firstHalf = frames / 2;
    bool written = true;
    if (firstHalf > 0) {
        written = PlayFeatureSession(options, configFolder, dataFolder, firstHalf, clock, tally,
                                     savedLine);
        if (!written) {
            std::fputs((savedLine + "\n").c_str(), output);
            return 1;
        }
        clock->seconds += AllFeaturesPauseHours * 3600.0;
        ++tally.pauses;
    }
    written = PlayFeatureSession(options, configFolder, dataFolder, frames - firstHalf, clock,
                                 tally, savedLine);
    tally.battle.frames = frames;
    tally.battle.seconds = static_cast<double>(frames) * AllFeaturesFrameSeconds;
    const std::string text =
        Format("Seed: {0}\n", options.seed) + tally.battle.ToText() +
        Format("Gear chests opened: {0}\n", tally.chestsOpened) +
        Format("Hard currency: {0}\n", tally.hardCurrency.ToString("F0")) +
        Format("Income-buff ads watched: {0} ({1} not finished)\n", tally.adsWatched,
               tally.adsFailed) +
        Format("Timed offers watched: {0}\n", tally.timedOffersWatched) +
        Format("Lemonade stand: level {0} ({1} upgrades)\n", tally.standLevel, tally.upgrades) +
        Format("Store purchases: {0} ({1} not completed)\n", tally.storePurchases,
               tally.storePurchasesFailed) +
        Format("Lucky wheel spins: {0}; lucky draw spins: {1}\n", tally.wheelSpins,
               tally.drawSpins) +
        Format("Battle pass: level {0}, {1} rewards claimed, {2} quests collected\n",
               tally.battlePassLevel, tally.battlePassClaims, tally.questsCollected) +
        Format("Pauses: {0} of {1} h; idle income collected: {2} in {3} claims\n", tally.pauses,
               AllFeaturesPauseHours, tally.idleIncome.ToString("F0"), tally.idleClaims) +
        Format("Sessions: {0}\n", tally.sessions) + savedLine + "\n";
    std::fputs(text.c_str(), output);
    std::fflush(output);
    return written ? 0 : 1;
}

}  // namespace

int RunHeadlessGame(const LaunchOptions& options, std::FILE* output) {
    namespace Log = Platform::Log;
    using Platform::Format;
    if (options.allFeatures) {
        try {
            return RunHeadlessGameWithAllFeatures(options, output);
        } catch (...) {
            Log::Exception(std::current_exception(), "headless game");
            return 1;
        }
    }
    try {
        const std::filesystem::path configFolder =
            options.configDir.value_or(DefaultConfigFolder());
        const std::int64_t frames = FramesInMinutes(options.minutes.value_or(1.0));
        const Platform::Services::DataFolder dataFolder =
            Platform::Services::DataFolder::Resolve(Platform::Services::Files(), options.dataDir);
        Log::Information(Format(
            "Running the game headless: seed {0}, {1} frames, configuration from {2}, data in {3}",
            options.seed, frames, configFolder.generic_string(),
            dataFolder.Root().generic_string()));

        const auto realTime = std::make_shared<Platform::Tasks::ManualRealTimeClock>();
        Platform::Engine::Engine engine(realTime);
        GameLaunch launch(engine, dataFolder, configFolder, options.seed,
                          GameLaunch::Screens::StandIns, options.allFeatures);
        launch.RunWithoutPlayer();  // no player here to accept the terms
        for (std::int64_t i = 0; i < frames && !launch.IsStarted(); ++i) Step(engine, *realTime);
        if (!launch.IsStarted()) {
            const std::string failure = launch.StartFailure();
            throw Platform::InvalidOperationException(
                failure.empty()
                    ? Format("The game did not start within {0} frames.", frames)
                    : Format("The game did not start within {0} frames: {1}", frames, failure));
        }

        const auto& container = *launch.Container();
        const auto inventory = container.Get<Items::IInventory>();
        const auto game = container.Get<Game::IGameController>();
        const auto startingSoftCurrency =
            inventory->GetItemAmount(ItemIds::Currencies::SoftCurrency).Value();
        Simulation::BattleSummary summary;
        auto defeats = container.Get<Game::IGameDamageService>()->OnUnitDefeated().Subscribe(
            [&summary](const std::shared_ptr<Game::IGameUnitController>& unit) {
                if (unit->Side() == Game::GameUnitSide::Enemy)
                    ++summary.kills;
                else
                    ++summary.playerDeaths;
            });
        auto stages =
            game->StageController()->CurrentStageIndex().Subscribe([&summary](std::int32_t stage) {
                summary.stageReached = std::max(summary.stageReached, stage);
            });
        // The player: opens a gear chest whenever it holds a key and equips each piece.
        const auto chests = container.Get<Gear::IGearChestController>();
        const auto chestPopUp = container.Get<Gear::IGearChestPopUpController>();
        Platform::Tasks::Task<void> opening;
        std::int64_t chestsOpened = 0;
        for (std::int64_t i = 0; i < frames; ++i) {
            Step(engine, *realTime);
            if (chestPopUp->CurrentGear().Value()) chestPopUp->EquipGear();
            if ((!opening.IsValid() || opening.IsCompleted()) &&
                inventory->GetItemAmount(ItemIds::GearChestKeys).Value() >= BigDouble::One) {
                if (opening.IsValid() && opening.IsFaulted())
                    opening.Get();  // its error ends the run
                opening = chests->OpenChest();
                ++chestsOpened;
            }
        }

        summary.frames = frames;
        summary.seconds = static_cast<double>(frames) * FrameTime;
        summary.softCurrency = inventory->GetItemAmount(ItemIds::Currencies::SoftCurrency).Value();
        summary.keys = inventory->GetItemAmount(ItemIds::GearChestKeys).Value();
        const auto selected = container.GetReactiveAsset<Heroes::HeroControllerReactiveAsset>();
        if (const auto& hero = selected->Value(); hero && hero->Level()) {
            summary.heroLevel = hero->Level()->CurrentLevel().Value();
            summary.heroExperience = hero->Level()->CurrentExperience().Value();
        }
        // The last write of the run says whether its progress is on the device.
        const bool written = launch.SaveBeforeExit();
        const Saving::SaveStatus& saving = *launch.SaveStatus();
        const std::int32_t session =
            container.Get<Saving::GameSaveData>()->MetaSaveData->SessionCount;
        const std::string text =
            Format("Seed: {0}\n", options.seed) +
            Format("Starting soft currency: {0}\n", startingSoftCurrency.ToString("F0")) +
            summary.ToText() + Format("Gear chests opened: {0}\n", chestsOpened) +
            SavedGameLine(saving, written || saving.IsFailing(),
                          Saving::GameSaveDataController::SavePath(dataFolder), session) +
            "\n";
        defeats.Dispose();
        stages.Dispose();
        std::fputs(text.c_str(), output);
        std::fflush(output);
        return written ? 0 : 1;
    } catch (...) {
        Log::Exception(std::current_exception(), "headless game");
        return 1;
    }
}

}  // namespace Qor::Falvenor::App
