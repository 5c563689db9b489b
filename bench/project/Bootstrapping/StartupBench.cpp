// The game's headless start-up, from nothing to the first frame of the battle: the configuration
// assets read from the configuration the build imports, the engine and the project's runner made,
// the start-up tree run until the battle's player unit is in play and the battle scene is loaded
// (its presentation shows the units), and one more frame of the battle, at whose end the saved game
// is written. It must stay within 100 ms, on a first launch (no saved game) and on a later one.
#include "project/Configuration/GameConfigurationLoader.h"
// (first: its headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)
#include "tests/support/GameConfigFolder.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/Saving/BinaryPathSerializer.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataFolder.h"
#include "project/Bootstrapping/ProjectBootstrapRunner.h"
#include "project/Bootstrapping/StandInScenes.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Saving/GameSaveData.h"

namespace {

using namespace Qor;
using Falvenor::Bootstrapping::ProjectBootstrapRunner;
using Falvenor::Bootstrapping::StandInScenes;

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Starts the game in `folder` and plays its first battle frame; returns the frames it took.
int StartToFirstBattleFrame(const std::filesystem::path& folder) {
    auto configuration =
        Falvenor::Configuration::GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
    auto assets = configuration.All();
    for (auto& holder : ProjectBootstrapRunner::HolderAssets()) assets.push_back(holder);
    Platform::Engine::Engine engine;
    auto runner = ProjectBootstrapRunner::Create(std::move(assets));
    auto& project = *runner->Project();
    project.engine = engine.Handle();
    project.dataFolder.emplace(Platform::Services::Files(), folder);
    project.applicationVersion = "bench";
    project.languageTag = "en-US";
    StandInScenes::Register(engine, runner);
    runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    const int frames = engine.RunUntil(
        [&runner, &engine] {
            const auto& container = runner->GetContainer();
            return runner->IsBootstrapped().Value() &&
                   container->Get<Falvenor::Game::IGameController>()->PlayerUnit().Value() !=
                       nullptr &&
                   engine.GetScene("s_Game").IsLoaded();
        },
        1.0f / 60.0f, 600);
    engine.Step(1.0f / 60.0f);
    runner->Reset();
    return frames + 1;
}

void BM_HeadlessStartUpToTheFirstBattleFrame_FirstLaunch(benchmark::State& state) {
    Platform::LogCapture quiet;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        state.ResumeTiming();
        frames = StartToFirstBattleFrame(folder->path);
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}
BENCHMARK(BM_HeadlessStartUpToTheFirstBattleFrame_FirstLaunch)->Unit(benchmark::kMillisecond);

void BM_HeadlessStartUpToTheFirstBattleFrame_WithASavedGame(benchmark::State& state) {
    Platform::LogCapture quiet;
    TempFolder folder;
    StartToFirstBattleFrame(folder.path);  // the first launch writes the saved game
    if (!std::filesystem::exists(folder.path / "data.save"))
        state.SkipWithError("the first launch wrote no saved game");
    int frames = 0;
    for (auto _ : state) frames = StartToFirstBattleFrame(folder.path);
    state.counters["frames"] = frames;
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}
BENCHMARK(BM_HeadlessStartUpToTheFirstBattleFrame_WithASavedGame)->Unit(benchmark::kMillisecond);

}  // namespace
