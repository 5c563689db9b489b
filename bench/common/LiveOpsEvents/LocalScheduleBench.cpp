/*
 * Times how a local event controller works through a long backlog of elapsed windows in one
 * EarlyInitialize call. A fake clock is set once, far past the schedule's start, and each pass
 * builds a new controller over the same clock and the same stub feature. The cycle index read
 * afterwards shows whether the whole backlog was handled.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Benchmarks {
namespace {

class CountingFeature final : public LiveOpsEvents::ILiveOpsEventController {
public:
    // The accessors return references, so the values behind them are held as fields and live as
    // long as the feature.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return notification;
    }
    bool ShowInDefaultEventsUI() const override { return false; }
    const std::string& Title() const override { return title; }
    const Platform::UI::Sprite& Icon() const override { return icon; }
    void OnEventEnable() override {}
    void OnEventRestarted() override { ++restarts; }
    void OnEventDisable() override {}
    void OpenEvent() override {}

    Platform::Rx::ReactiveProperty<bool> notification{false};
    std::string title;
    Platform::UI::Sprite icon;
    std::int64_t restarts = 0;
};

// A game started after 100,000 windows of an hourly schedule went by: EarlyInitialize catches
// them all up, one restart each, before it waits for the next window.
void BM_LocalScheduleCatchesUp100000Windows(benchmark::State& state) {
    constexpr std::int64_t start = 1'700'000'000;
    // Open time and pause add up to 3000 + 600 = 3600 s, one cycle per hour.
    constexpr std::int64_t window = 3000;
    constexpr std::int64_t wait = 600;
    constexpr std::int64_t windows = 100'000;
    Platform::Tasks::FrameLoop loop;
    loop.BeginFrame(0.0f);
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    // 100,000 cycles of 3600 s put the clock at 1,700,000,000 + 360,000,000 + 1 = 2,060,000,001,
    // one second into the window with index 100,000.
    clock->SetFakeNow(
        Platform::DateTimeOffset::FromUnixTimeSeconds(start + windows * (window + wait) + 1));
    auto feature = std::make_shared<CountingFeature>();
    for (auto _ : state) {
        auto controller = std::make_shared<LiveOpsEvents::LiveOpsEventLocalActiveController>(
            LiveOpsEvents::LiveOpsEventLocalConfig{"shop", start, start + window, true, wait},
            feature, clock,
            std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(),
            0);
        controller->EarlyInitialize();
        benchmark::DoNotOptimize(controller->CurrentRestartCycleIndex().Value());
        // An index other than 100,000 means a different amount of work was timed, so the run is
        // reported as an error.
        if (controller->CurrentRestartCycleIndex().Value() != windows)
            state.SkipWithError("the windows were not caught up");
        controller->Dispose();
    }
    state.SetItemsProcessed(state.iterations() * windows);
}
BENCHMARK(BM_LocalScheduleCatchesUp100000Windows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Qor::Benchmarks
