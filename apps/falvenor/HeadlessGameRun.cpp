#include "apps/falvenor/HeadlessGameRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "apps/falvenor/GameLaunch.h"
#include "apps/falvenor/RunReport.h"
#include "common/Inventory/IInventory.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/ManualRealTimeClock.h"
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

}  // namespace

std::int64_t FramesInMinutes(double minutes) {
    const auto frames = static_cast<std::int64_t>(
        std::llround(minutes * Simulation::HeadlessBattle::FramesPerMinute));
    return frames < 1 ? 1 : frames;
}

int RunHeadlessGame(const LaunchOptions& options, std::FILE* output) {
    namespace Log = Platform::Log;
    using Platform::Format;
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
