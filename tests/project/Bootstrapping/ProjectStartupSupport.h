#pragma once
// The game's configuration first: its headers name the framework's Bootstrapping namespace
// relative to Qor::Falvenor, which the game's own Bootstrapping namespace would hide.
#include "project/Configuration/GameConfigurationLoader.h"
#include "tests/support/GameConfigFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Bootstrapping/ProjectBootstrapRunner.h"
#include "project/Bootstrapping/StandInScenes.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"

namespace Qor::Falvenor::Bootstrapping::Testing {

using AssetList = Qor::Bootstrapping::BootstrapRunner::AssetList;

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    // This file is tests/project/Bootstrapping/ProjectStartupSupport.h of the source tree.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The game's own configuration (imported from assets/tables by the build), freshly loaded.
inline Configuration::GameConfigurationAssets GameConfiguration() {
    return Configuration::GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
}

// What the game's runner is built from: the configuration assets and the holder assets.
inline AssetList GameAssets(const Configuration::GameConfigurationAssets& configuration) {
    AssetList assets = configuration.All();
    for (auto& holder : ProjectBootstrapRunner::HolderAssets()) assets.push_back(std::move(holder));
    return assets;
}

// One launch of the game: its own engine (on a manual real-time clock) with the stand-in scenes,
// and the project's runner over the given assets and data folder, with a wall clock the test sets.
// Start runs the real start-up until the game is bootstrapped; the destructor tears it down as a
// quitting game does (the runner's Reset disposes and clears the container) before the engine goes.
class Launch {
public:
    Launch(const Platform::Services::DataFolder& folder,
           AssetList assets = GameAssets(GameConfiguration()),
           Platform::DateTimeOffset wallClock =
               Platform::DateTimeOffset::Parse("2024-05-01T10:00:00Z"))
        : now(std::make_shared<Platform::DateTimeOffset>(wallClock)),
          runner(ProjectBootstrapRunner::Create(std::move(assets))) {
        auto& project = *runner->Project();
        project.engine = engine.Handle();
        project.dataFolder = folder;
        project.applicationVersion = "1.2.3";
        project.languageTag = "en-US";
        project.clock = [now = now] { return *now; };
        // No player presses accept here: the terms gate passes for the run without storing an
        // acceptance (tests that play the player set AskThePlayer before Start).
        project.termsOfServicePrompt = AcceptTermsOfService::TermsOfServicePrompt::NoPlayer;
        StandInScenes::Register(engine, runner);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;
    ~Launch() { runner->Reset(); }

    // Initialises the runner and runs frames until the start-up has completed (the frames of the
    // engine's scene loads and of retries included).
    void Start(int maxFrames = 2000) {
        Begin();
        RunUntilStarted(maxFrames);
    }
    // Initialises the runner only (the start-up then goes on in the frames the test runs).
    void Begin() { runner->Initialize(Platform::TimeSpan::FromSeconds(30)); }
    void RunUntilStarted(int maxFrames = 2000) {
        engine.RunUntil([this] { return runner->IsBootstrapped().Value(); }, 1.0f / 60.0f,
                        maxFrames);
    }

    // One frame of 1/60 s, with `realSeconds` of real time passing before it.
    void Frame(double realSeconds = 1.0 / 60.0) {
        realTime->Advance(realSeconds);
        engine.Step(1.0f / 60.0f);
    }

    BootstrapProjectInternal& Project() { return *runner->Project(); }
    Qor::Bootstrapping::BootstrappingContainer& Container() { return *runner->GetContainer(); }

    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> realTime =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{realTime};
    std::shared_ptr<Platform::DateTimeOffset> now;
    std::shared_ptr<ProjectBootstrapRunner> runner;
};

}  // namespace Qor::Falvenor::Bootstrapping::Testing
