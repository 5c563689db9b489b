// Opening the battle pass page on a pass of 100 levels: each iteration loads "s_BattlePassPage"
// (building the scene, filling the level list with one entry per level from the shared pool, the
// entries' rewards and marks, the progress panel and the tabs) and runs the frame that lays it
// out and records it for the null backend; the page is then closed again outside the timing as
// the scene manager closes it (its scene root tells the page first, which gives its entries back
// to the pool), so from the second iteration on the level entries come from the pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/SceneManagement/SceneRoot.h"
#include "platform/render/NullRenderBackend.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/FeaturePagesStage.h"

namespace {

using Qor::Falvenor::SceneIds;
using Qor::Falvenor::Presentation::Testing::FeatureStage;

void Close(FeatureStage& stage) {
    stage.Find(SceneIds::Pages::BattlePassPage, {"Battle Pass Page"})
        .GetComponent<Qor::SceneManagement::SceneRoot>()
        ->OnSceneUnload();
    stage.Unload(SceneIds::Pages::BattlePassPage);
}

void BM_OpenTheBattlePassPageWith100Levels(benchmark::State& state) {
    FeatureStage stage(std::make_shared<Qor::Platform::Render::NullRenderBackend>());
    stage.MakePass(101, 400);
    // The game page under it is hidden, as the page controller hides it for another page.
    stage.Find(SceneIds::Pages::Game, {"Game Page"}).SetActive(false);
    // One opening to fill the pool.
    stage.Load(SceneIds::Pages::BattlePassPage);
    Close(stage);
    for (auto _ : state) {
        stage.Load(SceneIds::Pages::BattlePassPage);
        stage.stage.battle.engine.Step(0.016f);
        state.PauseTiming();
        Close(stage);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheBattlePassPageWith100Levels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
