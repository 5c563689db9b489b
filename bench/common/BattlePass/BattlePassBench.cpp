#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/BattlePass/BattlePassController.h"
#include "common/Inventory/Inventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace {

using namespace Qor;
using namespace Qor::BattlePass;

// AddProgress on a pass of 3 unlocked tracks x 100 levels, one requirement step apart, with
// every level's claimable observable made (the page has shown them all) and every level
// claimed, so that each call reaches another level and the search for a claimable level looks
// at all of them. Budget: 0.5 ms a call.
void AddProgressOnThreeTracksOfAHundredLevels(benchmark::State& state) {
    constexpr int levels = 100;
    constexpr int tracks = 3;
    auto config = std::make_shared<BattlePassConfig>();
    config->Id = "bp";
    for (int l = 0; l < levels; ++l) config->RequiredProgressPerLevel.push_back(l);
    std::vector<ClaimedItem> claimed;
    std::vector<std::int32_t> unlocked;
    for (int t = 0; t < tracks; ++t) {
        BattlePassConfig::BattlePassTrackConfig track;
        track.RewardsPerLevel.resize(levels);
        config->Tracks.push_back(track);
        unlocked.push_back(t);
        for (int l = 1; l < levels; ++l) claimed.push_back({t, l});
    }
    config->RepeatableRewardsRequiredProgress = 10;
    auto controller = std::make_shared<BattlePassController>(
        config, std::make_shared<Items::Inventory>(), claimed, unlocked, 0, 0,
        ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>(),
        IBattlePassController::QuestList{});
    for (int t = 0; t < tracks; ++t)
        for (int l = 0; l < levels; ++l)
            benchmark::DoNotOptimize(&controller->GetIsClaimable(t, l));
    int watched = 0;
    auto watch = controller->ReachedLevel().Subscribe([&](std::int32_t) { ++watched; });
    for (auto _ : state) {
        controller->AddProgress(controller->Progress().Value() < levels - 1 ? 1 : -(levels - 1));
        benchmark::DoNotOptimize(controller->IsAnyRewardClaimable().Value());
    }
    watch.Dispose();
    benchmark::DoNotOptimize(watched);
}
BENCHMARK(AddProgressOnThreeTracksOfAHundredLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
